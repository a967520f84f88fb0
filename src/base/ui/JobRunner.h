#pragma once

#include "base/ui/AsyncTask.h"

// RunAsync with the window's rules, for every job of the editor's windows:
// its result (or its error) waits while a modal dialog stands over the
// receiver (DialogWait), so nothing changes the document under a dialog; an
// error the work threw is shown as a message (through options.prompt, else
// in a message box over the receiver's window), never a crash.
template <typename Work, typename Deliver>
std::shared_ptr<Job> RunJob(QObject* receiver, Work work, Deliver deliver, JobOptions options = {});

namespace JobRunner {

// The window's gate: DialogWait::Run.
void GoInAfterDialogs(QObject* receiver, std::function<void()> step);
// The error of a job without a prompt, in a message box over receiver's window.
void ShowFailure(QObject* receiver, const std::string& text);

} // namespace JobRunner

template <typename Work, typename Deliver>
std::shared_ptr<Job> RunJob(QObject* receiver, Work work, Deliver deliver, JobOptions options)
{
    options.gate = &JobRunner::GoInAfterDialogs;
    if (!options.failed && !options.prompt) {
        QPointer<QObject> guard(receiver);
        options.failed = [guard](const std::string& text) { JobRunner::ShowFailure(guard.data(), text); };
    }
    return RunAsync(receiver, std::move(work), std::move(deliver), std::move(options));
}
