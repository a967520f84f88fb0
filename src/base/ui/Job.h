#pragma once

#include "base/CancelFlag.h"

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>

// One run of work on the job runner (RunAsync, RunJob), seen from both
// sides. The work reads its cancel flag between its steps and reports how
// far it got; whoever started it may cancel it and, where the work uses
// something it owns, wait until the work touches nothing more.
class Job {
public:
    explicit Job(std::shared_ptr<CancelFlag> cancel) : m_cancel(std::move(cancel)) {}

    const CancelFlag& GetCancelFlag() const { return *m_cancel; }
    bool IsCancelled() const { return m_cancel->IsRequested(); }
    void Cancel() { m_cancel->Request(); }

    // From the work's thread: done of total steps. Reports that come faster
    // than the receiver takes them are merged; the receiver sees the latest.
    void ReportProgress(long long done, long long total);

    // Whether the work has ended (or was skipped) and handed its result on.
    bool IsOver() const;
    // Blocks until then.
    void WaitUntilOver();

    // The runner's: where reports go (called at most once per waiting
    // report, on the work's thread), and the end of the work.
    void SetProgressSink(std::function<void()> sink) { m_sink = std::move(sink); }
    // The latest report, taken by the receiver's side.
    void TakeProgress(long long& done, long long& total);
    void MarkOver();

private:
    std::shared_ptr<CancelFlag> m_cancel;
    std::function<void()> m_sink;
    mutable std::mutex m_mutex;
    std::condition_variable m_ended;
    long long m_done = 0;
    long long m_total = 0;
    bool m_reportWaiting = false;
    bool m_over = false;
};
