#include "base/ui/AsyncTask.h"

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
