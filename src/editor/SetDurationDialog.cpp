#include "editor/SetDurationDialog.h"

#include "base/ui/MessageBoxPrompt.h"
#include "editor/DurationEntry.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

SetDurationDialog::SetDurationDialog(int ms, int count, QWidget* parent)
    : QDialog(parent), m_box(new QLineEdit(DurationEntry::Text(ms), this)), m_duration(ms)
{
    setWindowTitle(tr("Set Duration"));
    m_box->setObjectName("duration");
    m_box->setAlignment(Qt::AlignRight);
    m_box->selectAll();
    auto* form = new QFormLayout;
    form->addRow(
        new QLabel(count == 1 ? tr("For the selected record.") : tr("For %1 selected records.").arg(count), this));
    form->addRow(tr("&Duration (seconds):"), m_box);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &SetDurationDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &SetDurationDialog::reject);
    auto* page = new QVBoxLayout(this);
    page->addLayout(form);
    page->addWidget(buttons);
    page->setSizeConstraint(QLayout::SetFixedSize);
    m_box->setFocus();
}

void SetDurationDialog::accept()
{
    QString message;
    const std::optional<int> duration = DurationEntry::Read(m_box->text(), &message);
    if (!duration) {
        CMessageBoxPrompt(this).Show(QMessageBox::Warning, message, QMessageBox::Ok);
        m_box->setFocus();
        m_box->selectAll();
        return;
    }
    m_duration = *duration;
    QDialog::accept();
}
