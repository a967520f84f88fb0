/*
 * Passes frame requests to a worker thread and hands its answers back, with at most one request of
 * the current clip under way. SetClip raises the generation, Request sends it along, and
 * OnRendered ignores answers that carry another one. Queued calls keep their order, so a new clip
 * reaches the worker before its first request.
 */
#include "preview/ui/FrameRequests.h"

#include "preview/PreviewClip.h"
#include "preview/ui/FrameWorker.h"

#include <QThread>

FrameRequests::FrameRequests(QObject* parent) : QObject(parent)
{
    qRegisterMetaType<std::shared_ptr<const PreviewClip>>();
    m_thread = new QThread(this);
    m_worker = new FrameWorker;
    m_worker->moveToThread(m_thread);
    connect(m_thread, &QThread::finished, m_worker, &QObject::deleteLater);
    connect(m_worker, &FrameWorker::Rendered, this, &FrameRequests::OnRendered, Qt::QueuedConnection);
    m_thread->start();
}

FrameRequests::~FrameRequests()
{
    // The thread must have ended before its QThread is deleted; a frame being drawn is finished
    // first.
    m_thread->quit();
    m_thread->wait();
}

void FrameRequests::SetClip(std::shared_ptr<const PreviewClip> clip)
{
    const int generation = ++m_generation;
    QMetaObject::invokeMethod(
        m_worker, [worker = m_worker, clip = std::move(clip), generation] { worker->SetClip(clip, generation); },
        Qt::QueuedConnection);
    // A frame of the old clip still being drawn is dropped when it comes.
    m_busy = false;
    m_pending = -1;
}

void FrameRequests::Forget()
{
    m_generation = 0;
}

void FrameRequests::Request(int ms)
{
    if (m_busy) {
        // Overwrites: 100, 120 and 140 asked while busy leave only 140.
        m_pending = ms;
        return;
    }
    m_busy = true;
    m_pending = -1;
    QMetaObject::invokeMethod(
        m_worker, [worker = m_worker, ms, generation = m_generation] { worker->Render(ms, generation); },
        Qt::QueuedConnection);
}

void FrameRequests::OnRendered(const QImage& frame, int ms, const QString& link, const QString& problems,
                               int generation)
{
    if (generation != m_generation)
        return;
    m_busy = false;
    emit Rendered(frame, ms, link, problems);
    if (m_pending >= 0)
        Request(m_pending);
}
