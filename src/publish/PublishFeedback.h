#pragma once

#include <string>

// What a remote publishing run shows while it works: the progress line, the
// wait cursor and the focus of the dialog's Directory field. Messages go
// through UserPrompt.
class PublishFeedback {
public:
    virtual ~PublishFeedback() = default;
    // The progress line; "" empties it.
    virtual void SetProgressText(const std::string& text) = 0;
    virtual void BeginWaitCursor() = 0;
    virtual void EndWaitCursor() = 0;
    // The run found that the typed directory cannot be entered.
    virtual void FocusDirectoryField() = 0;
};
