#pragma once

#include "base/CancelFlag.h"
#include "publish/PublishFeedback.h"
#include "publish/RemotePublishData.h"
#include "publish/TransferLimits.h"

#include <mutex>
#include <string>

class RememberedPasswords;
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
    RememberedPasswords* passwords; // a run that logged in keeps its password there; may be null
    int connections = 1;            // WebDAV uploads at once
    const CancelFlag* cancel = nullptr;

    bool Cancelled() const { return cancel != nullptr && cancel->IsRequested(); }
};

// Shows the wait cursor for a run; at its end the progress line is emptied
// and the cursor removed. Calls from the run's threads are passed on one at
// a time.
class RunFeedback {
public:
    explicit RunFeedback(PublishFeedback& feedback) : m_feedback(feedback) { m_feedback.BeginWaitCursor(); }
    ~RunFeedback() { End(); }
    RunFeedback(const RunFeedback&) = delete;
    RunFeedback& operator=(const RunFeedback&) = delete;

    void Progress(const std::string& text)
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_feedback.SetProgressText(text);
    }
    void Transfer(const TransferProgress& progress)
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_feedback.ShowTransferProgress(progress);
    }
    void End()
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        if (m_ended)
            return;
        m_ended = true;
        m_feedback.SetProgressText("");
        m_feedback.EndWaitCursor();
    }

private:
    PublishFeedback& m_feedback;
    std::mutex m_mutex;
    bool m_ended = false;
};

// 'text': a name as the messages and the progress line quote it.
inline std::string Quoted(const std::string& text)
{
    return "'" + text + "'";
}
