/*
 * Gives the settings dialogs their frame and the check behind OK. A derived constructor adds
 * number boxes with AddSpin, which also records them in m_spins, and then hands its layout to
 * SetBody. OK runs accept, which checks the recorded boxes, calls the derived ReadFields and
 * closes the dialog.
 */
#include "script/ui/SettingsDialog.h"

#include "base/ui/MessageBoxPrompt.h"
#include "base/ui/SpinEdit.h"
#include "base/ui/UiHooks.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

constexpr const char* kIntegerMessage = "Please enter an integer.";

} // namespace

SettingsDialog::SettingsDialog(const QString& caption, QWidget* parent) : QDialog(parent)
{
    setWindowTitle(caption);
}

SpinEdit* SettingsDialog::AddSpin(QFormLayout& form, const QString& label, const QString& name, int value, int minimum,
                                  int maximum, int step)
{
    auto* spin = new SpinEdit(this);
    spin->setObjectName(name);
    SetupSpin(*spin, value, minimum, maximum, step);
    auto* text = new QLabel(label, this);
    text->setBuddy(spin);
    form.addRow(text, spin);
    m_spins.push_back(spin);
    return spin;
}

void SettingsDialog::SetBody(QLayout* body)
{
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &SettingsDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &SettingsDialog::reject);
    // Installs the dialog's own layout; a widget takes just one, so SetBody must be called once
    // per dialog.
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(body);
    layout->addWidget(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

int SettingsDialog::SpinValue(const SpinEdit& spin)
{
    int value = 0;
    spin.ReadValue(value);
    return value;
}

void SettingsDialog::accept()
{
    for (SpinEdit* spin : m_spins) {
        int value = 0;
        // A disabled box is passed over, as the user could not correct it.
        if (spin->isEnabled() && !spin->ReadValue(value)) {
            CMessageBoxPrompt(this).Show(QMessageBox::Warning, kIntegerMessage, QMessageBox::Ok);
            spin->setFocus();
            spin->selectAll();
            return;
        }
    }
    // Must come before QDialog::accept, which ends exec(): the caller may read the settings as
    // soon as that returns.
    ReadFields();
    QDialog::accept();
}
