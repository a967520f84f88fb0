/*
 * Hands out small images by path without making the caller wait. Find answers from memory or files
 * a request; a worker then builds the entry from the disk store or by decoding, and Deliver puts
 * it in memory and announces it, after which Find succeeds. The table of pending requests belongs
 * to the owning thread and decides which results count: a result whose cancel flag is no longer
 * listed there is discarded.
 */
#include "list/ThumbnailCache.h"

#include "base/CancelFlag.h"
#include "base/ui/AsyncTask.h"
#include "preview/ScaledPicture.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QImageReader>

#include <algorithm>

namespace {

// The side of the stored thumbnail that covers box.
int StoredSide(QSize box)
{
    return std::max(box.width(), box.height()) > ThumbnailStore::kNormalSide ? ThumbnailStore::kLargeSide
                                                                             : ThumbnailStore::kNormalSide;
}

QImage FitInto(const QImage& image, QSize box)
{
    // A picture smaller than the box is left as it is, never enlarged.
    if (image.width() <= box.width() && image.height() <= box.height())
        return image;
    return image.scaled(box, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

// The thumbnail made from the picture, at most side pixels a side, decoded
// at that size.
QImage DecodeThumbnail(const QString& path, int side, QString* problem)
{
    QImageReader reader(path);
    reader.setAutoTransform(true);
    const QSize natural = reader.size();
    QSize wanted;
    // For a side of 256, a 4000 by 3000 picture is decoded at 256 by 192. A very flat one, such as
    // 5000 by 2, would come out with a height of 0, so each side is kept at 1 or more. With an
    // unknown size wanted stays unset, and FitInto does the shrinking afterwards.
    if (natural.isValid() && (natural.width() > side || natural.height() > side))
        wanted = natural.scaled(side, side, Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
    QImage image = ReadScaledPicture(reader, wanted, problem);
    return image.isNull() ? image : FitInto(image, QSize(side, side));
}

ThumbnailCache::Entry MakeEntry(const QString& path, QSize box, const ThumbnailStore& store, std::atomic<int>& decodes)
{
    const QFileInfo info(path);
    if (!info.exists())
        return {QImage(), QCoreApplication::translate("ThumbnailCache", "the file does not exist")};
    // A FIFO or device would hold the worker in its open.
    if (!info.isFile())
        return {QImage(), QCoreApplication::translate("ThumbnailCache", "it is not a regular file")};
    const QString absolute = info.absoluteFilePath();
    // The store compares this time with the one saved in the thumbnail, so a changed picture is
    // decoded anew.
    const qint64 mtime = info.lastModified().toSecsSinceEpoch();
    const int side = StoredSide(box);
    QImage stored = store.Read(absolute, mtime, side);
    if (!stored.isNull())
        return {FitInto(stored, box), QString()};
    QString problem;
    ++decodes;
    const QImage made = DecodeThumbnail(absolute, side, &problem);
    if (made.isNull())
        return {QImage(),
                problem.isEmpty() ? QCoreApplication::translate("ThumbnailCache", "it cannot be read") : problem};
    // Stored before it is fitted to the box, so that a cache with another box can use it too. A
    // failed write is ignored: it costs only another decoding later.
    store.Write(absolute, mtime, made, side);
    return {FitInto(made, box), QString()};
}

qint64 CostOf(const ThumbnailCache::Entry& entry)
{
    // A failed picture has an image of 0 bytes; a cost of 1 makes it count towards the budget all
    // the same.
    return std::max<qint64>(1, entry.image.sizeInBytes());
}

} // namespace

// The budget is in bytes, matching CostOf. The pool gets 4 threads on a machine with 8, and 1 on a
// machine with 1 or 2.
ThumbnailCache::ThumbnailCache(QSize box, ThumbnailStore store, qint64 budget, QObject* parent)
    : QObject(parent), m_box(box), m_store(std::move(store)), m_memory(budget), m_pool(std::make_unique<JobPool>()),
      m_decodes(std::make_shared<std::atomic<int>>(0))
{
    // Decoding leaves a thread for the rest of the machine.
    m_pool->setMaxThreadCount(std::clamp(JobPool::MachineThreads() - 1, 1, 4));
}

ThumbnailCache::~ThumbnailCache()
{
    // The workers hold copies of what they need and deliver to nobody now;
    // one still decoding is left to finish on its own, never waited for.
    Clear();
    AbandonPool(std::move(m_pool));
}

const ThumbnailCache::Entry* ThumbnailCache::Find(const QString& path)
{
    // The memory owns the entry and may drop it at a later insertion, so the pointer is for
    // immediate use. Failures are kept as well, which saves trying a bad file at each repaint.
    if (const Entry* entry = m_memory.object(path))
        return entry;
    Request(path);
    return nullptr;
}

void ThumbnailCache::Request(const QString& path)
{
    if (m_pending.contains(path))
        return;
    auto cancel = std::make_shared<CancelFlag>();
    m_pending.insert(path, cancel);
    const QSize box = m_box;
    const ThumbnailStore store = m_store;
    // The counter is shared, not a plain member, because an abandoned worker may still raise it
    // after the cache is gone.
    const auto decodes = m_decodes;
    RunAsync(
        this, [path, box, store, decodes](const CancelFlag&) { return MakeEntry(path, box, store, *decodes); },
        [this, path, cancel](Entry entry) { Deliver(path, cancel, std::move(entry)); }, cancel, m_pool.get());
}

void ThumbnailCache::Deliver(const QString& path, const std::shared_ptr<CancelFlag>& cancel, Entry entry)
{
    // Only the request still pending for path counts.
    const auto pending = m_pending.constFind(path);
    // A path can be cancelled and requested again while the first worker still runs. Both results
    // name the same path, but only the second carries the flag now listed.
    if (pending == m_pending.constEnd() || pending.value() != cancel)
        return;
    m_pending.erase(pending);
    // Taken before the entry is moved from, as its image would be empty afterwards.
    const qint64 cost = CostOf(entry);
    m_memory.insert(path, new Entry(std::move(entry)), cost);
    emit thumbnailReady(path);
}

void ThumbnailCache::KeepOnly(const QSet<QString>& wanted)
{
    for (auto it = m_pending.begin(); it != m_pending.end();) {
        if (wanted.contains(it.key())) {
            ++it;
        } else {
            // The flag tells the worker to stop, and removing the request lets a later Find ask
            // again. Images already in memory stay.
            it.value()->Request();
            it = m_pending.erase(it);
        }
    }
}

void ThumbnailCache::Clear()
{
    // With nothing wanted, every pending request is cancelled, so no result begun earlier can
    // refill the memory cleared next.
    KeepOnly({});
    m_memory.clear();
}

void ThumbnailCache::WaitForWorkers()
{
    m_pool->waitForDone();
}
