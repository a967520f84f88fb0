#pragma once

#include "base/CancelFlag.h"

#include <QObject>
#include <QPointer>
#include <QThreadPool>

#include <functional>
#include <memory>
#include <mutex>
#include <utility>

// The one way the editor runs work away from the window's thread. RunAsync
// runs work on a pool thread and hands its result to deliver on the
// receiver's thread, through the receiver's event loop. A receiver that is
// gone by then gets nothing (and a result that comes back finds no dangling
// object); a cancel flag that is set before the work starts skips the work,
// and one set before the result arrives drops the result. Call it on the
// receiver's thread.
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
    // Runs call on the relay's thread later (from any thread), then deletes
    // the relay; does nothing when the relay is gone.
    static void Post(const std::shared_ptr<Link>& link, std::function<void()> call);

private:
    std::shared_ptr<Link> m_link;
};

} // namespace AsyncTask

// Leaves pool to its running tasks (its queued ones are dropped): it is
// neither waited for nor destroyed while a task still runs, so a task held by
// a slow decoder or a file never holds the window. It goes once it is idle.
void AbandonPool(std::unique_ptr<QThreadPool> pool);
// Whether every task has ended, on the global pool (waiting at most msecs)
// and on the pools abandoned. At exit, false means: end without waiting, as
// the application's own end would wait for the global pool.
bool AsyncWorkEnded(int msecs);

// work: Result(const CancelFlag&), called on a pool thread; deliver:
// void(Result), called on receiver's thread. cancel may be null.
template <typename Work, typename Deliver>
void RunAsync(QObject* receiver, Work work, Deliver deliver, std::shared_ptr<CancelFlag> cancel = nullptr,
              QThreadPool* pool = nullptr)
{
    if (!cancel)
        cancel = std::make_shared<CancelFlag>();
    auto link = (new AsyncTask::Relay(receiver))->GetLink();
    QPointer<QObject> guard(receiver);
    if (pool == nullptr)
        pool = QThreadPool::globalInstance();
    pool->start([link, guard, cancel, work = std::move(work), deliver = std::move(deliver)]() mutable {
        if (cancel->IsRequested()) {
            AsyncTask::Relay::Post(link, [] {});
            return;
        }
        auto result = std::make_shared<decltype(work(*cancel))>(work(*cancel));
        AsyncTask::Relay::Post(link, [guard, cancel, result, deliver = std::move(deliver)]() mutable {
            if (guard && !cancel->IsRequested())
                deliver(std::move(*result));
        });
    });
}
