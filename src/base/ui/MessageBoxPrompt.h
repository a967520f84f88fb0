#pragma once

#include "base/UserPrompt.h"
#include "base/ui/UiHooks.h"

#include <QMessageBox>

class QWidget;

// The editor's answer to the core's questions: message boxes over a window,
// through UiHooks so tests can answer them.
class CMessageBoxPrompt : public UserPrompt {
public:
    explicit CMessageBoxPrompt(QWidget* parent) : m_parent(parent) {}

    bool AskYesNo(const std::string& text) override;
    bool AskOkCancel(const std::string& text) override;
    void ShowError(const std::string& text) override;
    void ShowInfo(const std::string& text) override;
    // A box the four above do not cover (a warning with OK, no icon, buttons
    // of its own): the button pressed. The windows show every message
    // through this prompt.
    QMessageBox::StandardButton Show(QMessageBox::Icon icon, const QString& text, QMessageBox::StandardButtons buttons,
                                     QMessageBox::StandardButton defaultButton = QMessageBox::NoButton,
                                     const UiHooks::ButtonLabels& labels = {});

private:
    QWidget* m_parent;
};
