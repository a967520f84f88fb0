#pragma once

#include "base/UserPrompt.h"

#include <string>
#include <vector>

// Answers the program's questions with preset answers and keeps every text
// it was shown, in order.
class RecordingPrompt : public UserPrompt {
public:
    bool yes = true;
    bool ok = true;
    std::vector<std::string> texts;

    bool AskYesNo(const std::string& text) override
    {
        texts.push_back(text);
        return yes;
    }
    bool AskOkCancel(const std::string& text) override
    {
        texts.push_back(text);
        return ok;
    }
    void ShowError(const std::string& text) override { texts.push_back(text); }
    void ShowInfo(const std::string& text) override { texts.push_back(text); }
};
