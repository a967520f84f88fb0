#pragma once

#include "base/CancelFlag.h"
#include "publish/PublishFeedback.h"
#include "publish/RemotePublishData.h"
#include "publish/TransferLimits.h"

#include <mutex>
#include <string>
#include <vector>

// What one transfer run works with: its copy of the dialog's data, the
// fields of the OK press, where its feedback goes, and the messages it
// collects for whoever started it to show when it is over.
struct RemoteRun {
    RemotePublishData& data;
    const RemoteFields& fields;
    std::vector<std::string>& errors;
    PublishFeedback& feedback;
    TransferLimits limits;
    bool passive = false; // FTP only
    bool& loggedIn;       // set once the server took the credentials
    int connections = 1;  // WebDAV uploads at once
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
