#pragma once

#include "base/UserPrompt.h"

// A prompt for work nobody watches (playing a document, benchmarks, fuzzing):
// it shows nothing and gives every question the one answer it was made with.
class SilentPrompt : public UserPrompt {
public:
    explicit SilentPrompt(bool answer) : m_answer(answer) {}
    bool AskYesNo(const std::string&) override { return m_answer; }
    bool AskOkCancel(const std::string&) override { return m_answer; }
    void ShowError(const std::string&) override {}
    void ShowInfo(const std::string&) override {}

private:
    bool m_answer;
};
