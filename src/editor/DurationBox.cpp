/*
 * Reads a duration out of a line edit through DurationEntry, showing a refusal to the user on the
 * spot, and gives small duration dialogs their frame of form and buttons.
 */
#include "editor/DurationBox.h"

#include "base/ui/MessageBoxPrompt.h"
#include "editor/DurationEntry.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QVBoxLayout>

std::optional<int> ReadDurationBox(QLineEdit& box)
{
    QString message;
    const std::optional<int> duration = DurationEntry::Read(box.text(), &message);
    if (!duration) {
        CMessageBoxPrompt(box.window()).Show(QMessageBox::Warning, message, QMessageBox::Ok);
        box.setFocus();
        box.selectAll();
    }
    return duration;
}

void LayOutWithOkCancel(QDialog& dialog, QFormLayout* form)
{
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    auto* page = new QVBoxLayout(&dialog);
    // The page already belongs to the dialog, so form becomes its child here and the caller must
    // not delete it.
    page->addLayout(form);
    page->addWidget(buttons);
    page->setSizeConstraint(QLayout::SetFixedSize);
}
