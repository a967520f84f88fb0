#pragma once

#include "base/CancelFlag.h"
#include "base/Result.h"
#include "base/UserPrompt.h"
#include "base/ui/Job.h"

#include <QObject>
#include <QPointer>
#include <QThreadPool>

#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>

// The job runner: the one way the editor runs work away from the window's
// thread. RunAsync runs work on a pool thread and hands its result to
// deliver on the receiver's thread, through the receiver's event loop. A
// receiver that is gone by then gets nothing (and a result that comes back
// finds no dangling object); a cancel flag that is set before the work
// starts skips the work, and one set before the result goes in drops the
// result. An exception thrown by the work ends there: the receiver is told
// what went wrong (JobOptions::failed or prompt) and the program runs on.
// The work gets copies of what it reads (records, settings, paths), never
// the live document, which the window's thread goes on changing. Call it
// on the receiver's thread. RunJob (JobRunner.h) adds the window's rules.
struct JobOptions {
    // Null: a flag of the job's own.
    std::shared_ptr<CancelFlag> cancel;
    // Null: Qt's global pool, where Qt scales big images on the work's own
    // thread instead of waiting on other threads of the pool.
    QThreadPool* pool = nullptr;
    // The job's name in the message of an unexpected error ("Export Video").
    std::string name = "The work";
    // On the receiver's thread: the latest progress the work reported.
    std::function<void(long long done, long long total)> progress;
    // On the receiver's thread, once the work is over, whatever it gave (a
    // result, nothing when cancelled, an error), before the result goes in:
    // the job's own display (a progress dialog) closes here.
    std::function<void()> ended;
    // The text of an unexpected error, in place of the result; null shows it
    // through prompt, or, with no prompt either, on the log.
    std::function<void(const std::string& text)> failed;
    UserPrompt* prompt = nullptr;
    // How the result (or the error) goes in on the receiver's thread; null:
    // at once. RunJob holds it back while a modal dialog is open.
    std::function<void(QObject* receiver, std::function<void()> step)> gate;
};

namespace AsyncTask {

// The receiver's side of one task: a child object of the receiver, so it
// goes when the receiver goes. The worker posts to it only while it lives.
class Relay : public QObject {
    Q_OBJECT
public:
    struct Link {
        std::mutex mutex;
        Relay* relay = nullptr;
    };

    explicit Relay(QObject* receiver);
    ~Relay() override;

    std::shared_ptr<Link> GetLink() const { return m_link; }
    // Runs call on the relay's thread later (from any thread); the last
    // call then deletes the relay. Does nothing when the relay is gone.
    static void Post(const std::shared_ptr<Link>& link, std::function<void()> call, bool last = true);

private:
    std::shared_ptr<Link> m_link;
};

// "NAME stopped on an unexpected error: WHAT".
std::string FailureText(const std::string& name, const std::string& what);
// Where a failure goes when options name no handler.
void ReportFailure(const JobOptions& options, const std::string& text);

template <typename Work> auto CallWork(Work& work, Job& job)
{
    if constexpr (std::is_invocable_v<Work&, Job&>)
        return work(job);
    else
        return work(job.GetCancelFlag());
}

} // namespace AsyncTask

// Leaves pool to its running tasks (its queued ones are dropped): it is
// neither waited for nor destroyed while a task still runs, so a task held by
// a slow decoder or a file never holds the window. It goes once it is idle.
void AbandonPool(std::unique_ptr<QThreadPool> pool);
// Whether every task has ended, on the global pool (waiting at most msecs)
// and on the pools abandoned. At exit, false means: end without waiting, as
// the application's own end would wait for the global pool.
bool AsyncWorkEnded(int msecs);

// Qt splits the smooth scaling and the format conversion of a big image over
// its global thread pool and waits for the parts; when the system will not
// make the threads (a process limit, an address space filled by a decoder)
// that wait never ends. Run from a thread of that pool, Qt does the whole
// work on the calling thread. RunImageWork is the command-line tool's job:
// it runs work so, on one pool thread made before any picture is decoded,
// and waits for it (an exception the work threw is thrown again here).
// A failure, with work not run, when not even that one thread can be made.
Result RunImageWork(const std::function<void()>& work);

// work: Result(Job&) or Result(const CancelFlag&), called on a pool thread;
// deliver: void(Result), called on receiver's thread. The job returned
// cancels the work or waits for it.
template <typename Work, typename Deliver>
std::shared_ptr<Job> RunAsync(QObject* receiver, Work work, Deliver deliver, JobOptions options)
{
    auto job = std::make_shared<Job>(options.cancel ? options.cancel : std::make_shared<CancelFlag>());
    auto link = (new AsyncTask::Relay(receiver))->GetLink();
    QPointer<QObject> guard(receiver);
    if (options.progress) {
        std::weak_ptr<Job> reporter = job;
        auto progress = std::make_shared<std::function<void(long long, long long)>>(std::move(options.progress));
        job->SetProgressSink([link, guard, reporter, progress] {
            AsyncTask::Relay::Post(
                link,
                [guard, reporter, progress] {
                    long long done = 0;
                    long long total = 0;
                    if (const auto job = reporter.lock()) {
                        job->TakeProgress(done, total);
                        if (guard)
                            (*progress)(done, total);
                    }
                },
                false);
        });
    }
    QThreadPool* pool = options.pool ? options.pool : QThreadPool::globalInstance();
    auto shared = std::make_shared<JobOptions>(std::move(options));
    auto handler = std::make_shared<Deliver>(std::move(deliver));
    pool->start([job, link, guard, shared, handler, work = std::move(work)]() mutable {
        using Result = std::decay_t<decltype(AsyncTask::CallWork(work, *job))>;
        auto result = std::make_shared<std::optional<Result>>();
        std::string failure;
        if (!job->IsCancelled()) {
            try {
                result->emplace(AsyncTask::CallWork(work, *job));
            } catch (const std::exception& error) {
                failure = AsyncTask::FailureText(shared->name, error.what());
            } catch (...) {
                failure = AsyncTask::FailureText(shared->name, "an unknown error");
            }
        }
        AsyncTask::Relay::Post(link, [job, guard, shared, handler, result, failure] {
            if (!guard)
                return;
            if (shared->ended)
                shared->ended();
            if (job->IsCancelled())
                return;
            std::function<void()> step = [job, guard, shared, handler, result, failure] {
                if (!guard || job->IsCancelled())
                    return;
                if (!failure.empty())
                    AsyncTask::ReportFailure(*shared, failure);
                else if (result->has_value())
                    (*handler)(std::move(**result));
            };
            if (shared->gate)
                shared->gate(guard.data(), std::move(step));
            else
                step();
        });
        job->MarkOver();
    });
    return job;
}

// The short form: work on pool (null: the global pool), the result dropped
// once cancel (may be null) is set.
template <typename Work, typename Deliver>
std::shared_ptr<Job> RunAsync(QObject* receiver, Work work, Deliver deliver,
                              std::shared_ptr<CancelFlag> cancel = nullptr, QThreadPool* pool = nullptr)
{
    JobOptions options;
    options.cancel = std::move(cancel);
    options.pool = pool;
    return RunAsync(receiver, std::move(work), std::move(deliver), std::move(options));
}
