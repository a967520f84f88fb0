/*
 * Asks for an effect kind and a duration. Each list item carries its kind as data, which both the
 * default duration and the final result are read from. The results are stored only when the dialog
 * is accepted with a readable duration.
 */
#include "editor/TransitionsDialog.h"

#include "editor/DurationBox.h"
#include "editor/DurationEntry.h"
#include "list/KindIcons.h"
#include "model/RecordKind.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>

namespace K = RecordKind;

TransitionsDialog::TransitionsDialog(const DurationSettings& durations, int count, QWidget* parent)
    : QDialog(parent), m_durations(durations), m_kinds(new QComboBox(this)), m_box(new QLineEdit(this))
{
    setWindowTitle(tr("Transitions Between Pictures"));
    m_kinds->setObjectName("kind");
    for (int kind : Kinds())
        m_kinds->addItem(KindIcon(kind), QString::fromLatin1(GetKindLabel(kind)).trimmed(), kind);
    m_box->setObjectName("duration");
    m_box->setAlignment(Qt::AlignRight);
    // The first item added became current before the signal was connected, so the box has to be
    // filled by hand once.
    ShowDefaultDuration();
    connect(m_kinds, &QComboBox::currentIndexChanged, this, &TransitionsDialog::ShowDefaultDuration);

    auto* form = new QFormLayout;
    form->addRow(new QLabel(count == 1 ? tr("One effect goes in between two pictures.")
                                       : tr("%1 effects go in between pictures.").arg(count),
                            this));
    form->addRow(tr("&Effect:"), m_kinds);
    form->addRow(tr("&Duration (seconds):"), m_box);
    LayOutWithOkCancel(*this, form);
    m_kinds->setFocus();
}

const std::vector<int>& TransitionsDialog::Kinds()
{
    static const std::vector<int> kKinds = {K::CrossFade, K::FadeIn,    K::WipeRight, K::WipeLeft, K::WipeUp,
                                            K::WipeDown,  K::PushRight, K::PushLeft,  K::PushUp,   K::PushDown};
    return kKinds;
}

// Runs on each change of kind and replaces a duration already typed.
void TransitionsDialog::ShowDefaultDuration()
{
    m_box->setText(DurationEntry::Text(GetDefaultDuration(m_durations, m_kinds->currentData().toInt())));
}

void TransitionsDialog::accept()
{
    const std::optional<int> duration = ReadDurationBox(*m_box);
    // An unreadable duration leaves the dialog open and the stored kind and duration as they were.
    if (!duration)
        return;
    m_kind = m_kinds->currentData().toInt();
    m_duration = *duration;
    QDialog::accept();
}
