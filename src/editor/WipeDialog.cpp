/*
 * Edits a wipe's direction, push and link on top of RecordDialog, which is given the duration.
 * Changing the direction or the push box updates the kind shown at once, while the stored values
 * change only in ReadFields.
 */
#include "editor/WipeDialog.h"

#include "base/ui/SpinEdit.h"
#include "model/RecordKind.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

} // namespace

WipeDialog::WipeDialog(int direction, bool push, int duration, const QString& link, QWidget* parent)
    : RecordDialog(tr("Edit Wipe Effect"), duration, parent), m_direction(direction), m_push(push), m_link(link)
{
    QWidget* typeBox =
        AddTypeGroup({tr("Wipe &Right"), tr("Wipe &Left"), tr("Wipe &Up"), tr("Wipe D&own")}, direction, m_type);
    m_pushBox = new QCheckBox(tr("&Push"), this);
    m_pushBox->setChecked(push);
    // Shown directly, because the signals that refresh it are connected only below.
    ShowKind(WipeKind(direction, push));
    // A change of direction toggles two buttons, the old one off and the new one on; acting only
    // on the checked one refreshes once.
    connect(m_type, &QButtonGroup::idToggled, this, [this](int, bool checked) {
        if (checked)
            ShowChosenKind();
    });
    connect(m_pushBox, &QCheckBox::toggled, this, &WipeDialog::ShowChosenKind);

    auto* form = new QFormLayout;
    m_linkBox = AddEffectRows(*form, link);
    auto* side = new QVBoxLayout;
    side->addWidget(KindPicture(), 0, Qt::AlignHCenter);
    side->addWidget(m_pushBox);
    side->addStretch();
    auto* top = new QHBoxLayout;
    top->addWidget(typeBox, 1);
    top->addLayout(side);
    auto* body = new QVBoxLayout;
    body->addLayout(top);
    body->addLayout(form);
    SetBody(body, CheckedButton(*m_type));
}

int WipeDialog::WipeKind(int direction, bool push)
{
    return MakeWipeKind(direction, push);
}

void WipeDialog::ShowChosenKind()
{
    ShowKind(WipeKind(CheckedIndex(*m_type, m_direction), m_pushBox->isChecked()));
}

// Until this runs, Direction(), Push() and Link() still give the values the dialog was opened
// with.
void WipeDialog::ReadFields()
{
    m_direction = CheckedIndex(*m_type, m_direction);
    m_push = m_pushBox->isChecked();
    m_link = m_linkBox->text();
}
