#include "base/ui/AsyncTask.h"

#include <QSemaphore>
#include <QtGlobal>

#include <algorithm>
#include <exception>
#include <system_error>
#include <thread>
#include <vector>

namespace {

// Pools abandoned with a task still running; touched on the window's thread only.
std::vector<std::unique_ptr<QThreadPool>>& AbandonedPools()
{
    // Never destroyed: a pool's destructor would wait for its tasks.
    static auto* pools = new std::vector<std::unique_ptr<QThreadPool>>;
    return *pools;
}

void ReleaseIdlePools()
{
    auto& pools = AbandonedPools();
    pools.erase(
        std::remove_if(pools.begin(), pools.end(), [](const auto& pool) { return pool->activeThreadCount() == 0; }),
        pools.end());
}

// The pool does not say when it fails to start a thread (the work would
// wait in it for ever), so a thread of our own shows first that one can be made.
Result CanMakeThread()
{
    try {
        std::thread([] {}).join();
        return Result::Ok();
    } catch (const std::system_error& failure) {
        return Result::Failure(std::string("cannot start a thread to draw on: ") + failure.code().message());
    }
}

} // namespace

namespace AsyncTask {

Relay::Relay(QObject* receiver) : QObject(receiver), m_link(std::make_shared<Link>())
{
    m_link->relay = this;
}

Relay::~Relay()
{
    const std::lock_guard<std::mutex> lock(m_link->mutex);
    m_link->relay = nullptr;
}

void Relay::Post(const std::shared_ptr<Link>& link, std::function<void()> call, bool last)
{
    const std::lock_guard<std::mutex> lock(link->mutex);
    if (link->relay == nullptr)
        return;
    Relay* relay = link->relay;
    // Queued, so it runs in the relay's thread; a relay deleted before then
    // takes the posted call with it. The relay is not deleted inside its own
    // call, which Qt still holds it for.
    QMetaObject::invokeMethod(
        relay,
        [relay, last, call = std::move(call)] {
            call();
            if (last)
                relay->deleteLater();
        },
        Qt::QueuedConnection);
}

std::string FailureText(const std::string& name, const std::string& what)
{
    return name + " stopped on an unexpected error:\n\n" + what;
}

void ReportFailure(const JobOptions& options, const std::string& text)
{
    if (options.failed)
        options.failed(text);
    else if (options.prompt)
        options.prompt->ShowError(text);
    else
        qWarning("%s", text.c_str());
}

} // namespace AsyncTask

void AbandonPool(std::unique_ptr<QThreadPool> pool)
{
    pool->clear();
    ReleaseIdlePools();
    if (pool->activeThreadCount() > 0)
        AbandonedPools().push_back(std::move(pool));
}

bool AsyncWorkEnded(int msecs)
{
    ReleaseIdlePools();
    return QThreadPool::globalInstance()->waitForDone(msecs) && AbandonedPools().empty();
}

Result RunImageWork(const std::function<void()>& work)
{
    if (Result made = CanMakeThread(); !made)
        return made;
    QSemaphore done;
    std::exception_ptr thrown;
    QThreadPool::globalInstance()->start([&work, &done, &thrown] {
        try {
            work();
        } catch (...) {
            thrown = std::current_exception();
        }
        done.release();
    });
    done.acquire();
    if (thrown)
        std::rethrow_exception(thrown);
    return Result::Ok();
}
