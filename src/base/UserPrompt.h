#pragma once

#include <string>

// Everything that asks the user something goes through this interface, so
// commands run the same under the editor, the command-line tool and tests.
class UserPrompt {
public:
    virtual ~UserPrompt() = default;
    // A question with Yes and No (question icon). True for Yes.
    virtual bool AskYesNo(const std::string& text) = 0;
    // A warning with OK and Cancel (warning icon). True for OK.
    virtual bool AskOkCancel(const std::string& text) = 0;
    // A failure message with OK (stop icon).
    virtual void ShowError(const std::string& text) = 0;
    // A plain information message with OK.
    virtual void ShowInfo(const std::string& text) = 0;
};
