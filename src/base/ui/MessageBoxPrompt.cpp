/*
 * Turns each question or message of the core into one UiHooks::ShowMessage call with its own icon
 * and buttons, over the window given at construction.
 */
#include "base/ui/MessageBoxPrompt.h"

#include "base/ui/CoreText.h"

#include "base/ui/UiHooks.h"

namespace {

QString FromCore(const std::string& text)
{
    return FromCoreText(text);
}

} // namespace

bool CMessageBoxPrompt::AskYesNo(const std::string& text)
{
    // Yes is the default, so Enter accepts; any other answer, such as Escape in a Yes/No box,
    // counts as No.
    return UiHooks::ShowMessage(m_parent, QMessageBox::Question, FromCore(text), QMessageBox::Yes | QMessageBox::No,
                                QMessageBox::Yes) == QMessageBox::Yes;
}

bool CMessageBoxPrompt::AskOkCancel(const std::string& text)
{
    return UiHooks::ShowMessage(m_parent, QMessageBox::Warning, FromCore(text), QMessageBox::Ok | QMessageBox::Cancel,
                                QMessageBox::Ok) == QMessageBox::Ok;
}

void CMessageBoxPrompt::ShowError(const std::string& text)
{
    // The pressed button is dropped, as OK is the only one, but this box still uses up a queued
    // answer, so a test queues one for it too.
    UiHooks::ShowMessage(m_parent, QMessageBox::Critical, FromCore(text), QMessageBox::Ok);
}

void CMessageBoxPrompt::ShowInfo(const std::string& text)
{
    UiHooks::ShowMessage(m_parent, QMessageBox::Information, FromCore(text), QMessageBox::Ok);
}

QMessageBox::StandardButton CMessageBoxPrompt::Show(QMessageBox::Icon icon, const QString& text,
                                                    QMessageBox::StandardButtons buttons,
                                                    QMessageBox::StandardButton defaultButton,
                                                    const UiHooks::ButtonLabels& labels)
{
    return UiHooks::ShowMessage(m_parent, icon, text, buttons, defaultButton, labels);
}
