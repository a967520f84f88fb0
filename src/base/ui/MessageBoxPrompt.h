#pragma once

#include "base/UserPrompt.h"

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

private:
    QWidget* m_parent;
};
