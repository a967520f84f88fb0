/*
 * Asks for one duration, starting from ms. accept reads the box and closes the dialog only when
 * that gives a value; until then Duration() returns the initial ms.
 */
#include "editor/SetDurationDialog.h"

#include "editor/DurationBox.h"
#include "editor/DurationEntry.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>

SetDurationDialog::SetDurationDialog(int ms, int count, QWidget* parent)
    : QDialog(parent), m_box(new QLineEdit(DurationEntry::Text(ms), this)), m_duration(ms)
{
    setWindowTitle(tr("Set Duration"));
    m_box->setObjectName("duration");
    m_box->setAlignment(Qt::AlignRight);
    // Selected so that typing replaces the value shown.
    m_box->selectAll();
    auto* form = new QFormLayout;
    form->addRow(
        new QLabel(count == 1 ? tr("For the selected record.") : tr("For %1 selected records.").arg(count), this));
    form->addRow(tr("&Duration (seconds):"), m_box);
    LayOutWithOkCancel(*this, form);
    m_box->setFocus();
}

void SetDurationDialog::accept()
{
    const std::optional<int> duration = ReadDurationBox(*m_box);
    // Skipping QDialog::accept keeps the dialog open for another try.
    if (!duration)
        return;
    m_duration = *duration;
    QDialog::accept();
}
