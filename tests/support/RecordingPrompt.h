#pragma once

#include "base/UserPrompt.h"

#include <string>
#include <vector>

// Stands in for the user in every test: answers with preset answers and
// keeps what it was asked and shown, each kind in order and all of it in
// texts.
class RecordingPrompt : public UserPrompt {
public:
    bool yes = true; // the answer to yes/no questions
    bool ok = true;  // the answer to OK/Cancel warnings
    std::vector<std::string> questions;
    std::vector<std::string> warnings;
    std::vector<std::string> errors;
    std::vector<std::string> infos;
    std::vector<std::string> texts;

    bool AskYesNo(const std::string& text) override
    {
        Keep(questions, text);
        return yes;
    }
    bool AskOkCancel(const std::string& text) override
    {
        Keep(warnings, text);
        return ok;
    }
    void ShowError(const std::string& text) override { Keep(errors, text); }
    void ShowInfo(const std::string& text) override { Keep(infos, text); }

private:
    void Keep(std::vector<std::string>& kind, const std::string& text)
    {
        kind.push_back(text);
        texts.push_back(text);
    }
};
