#pragma once

#include "base/ui/JobPool.h"
#include "list/ThumbnailStore.h"

#include <QCache>
#include <QHash>
#include <QImage>
#include <QObject>
#include <QSet>
#include <QSize>
#include <QString>

#include <atomic>
#include <memory>

class CancelFlag;

// The list's pictures as small images: kept in memory up to a number of
// bytes, taken from the shared thumbnail cache on disk when it holds a
// current one, else decoded (shrunk by the decoder) on a worker thread and
// stored there for the next time. Everything but the decoding runs on the
// thread that owns the cache.
class ThumbnailCache : public QObject {
    Q_OBJECT

public:
    struct Entry {
        QImage image;    // fits the box; null when the picture cannot be shown
        QString problem; // why it cannot be shown
    };

    static constexpr qint64 kDefaultBudget = 32 * 1024 * 1024;

    // box: the largest image handed out, in device pixels.
    explicit ThumbnailCache(QSize box, ThumbnailStore store = ThumbnailStore(), qint64 budget = kDefaultBudget,
                            QObject* parent = nullptr);
    ~ThumbnailCache() override;

    // The thumbnail of the picture file path, or null while it is not known
    // yet; a null answer asks a worker for it (once).
    const Entry* Find(const QString& path);
    // Requests for other paths than these are cancelled: a worker skips them
    // when they come up, and they are asked again when next wanted.
    void KeepOnly(const QSet<QString>& wanted);
    // Forgets every thumbnail in memory and cancels the requests.
    void Clear();

    QSize Box() const { return m_box; }
    int PendingCount() const { return int(m_pending.size()); }
    // Pictures decoded so far (not counting thumbnails read from disk).
    int DecodeCount() const { return m_decodes->load(); }
    // Waits until the workers are done (tests). Closing does not: a worker
    // still decoding when the cache goes is abandoned.
    void WaitForWorkers();

signals:
    void thumbnailReady(const QString& path);

private:
    void Request(const QString& path);
    void Deliver(const QString& path, const std::shared_ptr<CancelFlag>& cancel, Entry entry);

    QSize m_box;
    ThumbnailStore m_store;
    QCache<QString, Entry> m_memory;
    QHash<QString, std::shared_ptr<CancelFlag>> m_pending;
    std::unique_ptr<JobPool> m_pool;
    std::shared_ptr<std::atomic<int>> m_decodes;
};
