#include "base/ui/AsyncTask.h"

#include <algorithm>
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

void Relay::Post(const std::shared_ptr<Link>& link, std::function<void()> call)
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
        [relay, call = std::move(call)] {
            call();
            relay->deleteLater();
        },
        Qt::QueuedConnection);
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
