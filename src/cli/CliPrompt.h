#pragma once

#include "base/UserPrompt.h"

#include <iosfwd>
#include <string>

// Answers the program's questions on the command line: a yes/no question is
// answered by --yes (Yes) or its absence (No); a warning is printed and
// answered OK; failures and information go to standard error.
class CliPrompt : public UserPrompt {
public:
    CliPrompt(std::ostream& err, bool answerYes);

    bool AskYesNo(const std::string& text) override;
    bool AskOkCancel(const std::string& text) override;
    void ShowError(const std::string& text) override;
    void ShowInfo(const std::string& text) override;

    // The last yes/no question answered No, for the message that says which
    // question stopped a command; empty when none was.
    const std::string& GetRefusedQuestion() const { return m_refused; }
    // The message for a command that such a No stopped, naming the question.
    std::string DescribeRefusal() const;

private:
    std::ostream& m_err;
    bool m_answerYes;
    std::string m_refused;
};
