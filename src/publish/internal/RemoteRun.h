#pragma once

#include "publish/PublishFeedback.h"
#include "publish/RemotePublishData.h"
#include "publish/TransferLimits.h"
#include "script/SecretText.h"

#include <string>

class UserPrompt;

// What one transfer run works with: the dialog's data, the fields of the
// OK press, and where its feedback goes.
struct RemoteRun {
    RemotePublishData& data;
    const RemoteFields& fields;
    UserPrompt& prompt;
    PublishFeedback& feedback;
    TransferLimits limits;
    bool passive = false;           // FTP only
    SecretText* rememberedPassword; // set by an FTP run that reached its folder; may be null
};

// Shows the wait cursor for a run; at its end the progress line is emptied
// and the cursor removed.
class RunFeedback {
public:
    explicit RunFeedback(PublishFeedback& feedback) : m_feedback(feedback) { m_feedback.BeginWaitCursor(); }
    ~RunFeedback() { End(); }
    RunFeedback(const RunFeedback&) = delete;
    RunFeedback& operator=(const RunFeedback&) = delete;

    void Progress(const std::string& text) { m_feedback.SetProgressText(text); }
    void End()
    {
        if (m_ended)
            return;
        m_ended = true;
        m_feedback.SetProgressText("");
        m_feedback.EndWaitCursor();
    }

private:
    PublishFeedback& m_feedback;
    bool m_ended = false;
};

// 'text': a name as the messages and the progress line quote it.
inline std::string Quoted(const std::string& text)
{
    return "'" + text + "'";
}
