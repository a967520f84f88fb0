/*
 * Builds the fade dialog from RecordDialog's pieces. The chosen button's index, 0 to 2, added to
 * RecordKind::FadeIn gives the kind whose picture is shown, and ReadFields copies the controls
 * into the members that Variant and Link return.
 */
#include "editor/FadeDialog.h"

#include "base/ui/SpinEdit.h"
#include "model/RecordKind.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

FadeDialog::FadeDialog(int variant, int duration, const QString& link, QWidget* parent)
    : RecordDialog(tr("Edit Fade Effect"), duration, parent), m_variant(variant), m_link(link)
{
    QWidget* typeBox = AddTypeGroup({tr("Fade &In"), tr("Fade &Out"), tr("&Cross Fade")}, variant, m_type);
    // The toggle handler is connected only below, so the opening picture is set by hand.
    ShowKind(RecordKind::FadeIn + variant);
    // Clicks and arrow keys alike show the chosen kind at once.
    connect(m_type, &QButtonGroup::idToggled, this, [this](int id, bool checked) {
        // The signal also comes for the button being switched off, which must not choose the
        // picture.
        if (checked)
            ShowKind(RecordKind::FadeIn + id);
    });

    auto* form = new QFormLayout;
    m_linkBox = AddEffectRows(*form, link);
    auto* top = new QHBoxLayout;
    top->addWidget(typeBox, 1);
    top->addWidget(KindPicture(), 0, Qt::AlignTop);
    auto* body = new QVBoxLayout;
    body->addLayout(top);
    body->addLayout(form);
    SetBody(body, CheckedButton(*m_type));
}

void FadeDialog::ReadFields()
{
    m_variant = CheckedIndex(*m_type, m_variant);
    m_link = m_linkBox->text();
}
