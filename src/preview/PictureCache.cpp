/*
 * Maps handles to picture files and decodes them on demand, keeping the results in a map beside a
 * recency list whose iterators the map's entries hold. Get moves a hit to the front; a miss is
 * decoded, added to the byte total and may push out entries from the back. GetHeader tries the
 * decoded entry, then its own memo, then the file. Declare has to come before a handle's first
 * use, because an empty answer is remembered too.
 */
#include "preview/PictureCache.h"

#include "base/ui/CoreText.h"
#include "pictures/PictureOrientation.h"
#include "preview/UprightPicture.h"

#include <QImageReader>
#include <QPixelFormat>

namespace {

// A format whose pixels carry no alpha; an indexed one may have transparent colours.
bool IsOpaqueFormat(QImage::Format format)
{
    return format != QImage::Format_Invalid && format != QImage::Format_Indexed8 && format != QImage::Format_Mono &&
           format != QImage::Format_MonoLSB && QImage::toPixelFormat(format).alphaUsage() == QPixelFormat::IgnoresAlpha;
}

} // namespace

PictureCache::PictureCache(const QSize& display, qint64 budgetBytes) : m_display(display), m_budget(budgetBytes) {}

void PictureCache::Declare(int handle, const QString& path)
{
    m_paths[handle] = path;
}

std::shared_ptr<const PreviewPicture> PictureCache::Get(int handle)
{
    const auto found = m_entries.find(handle);
    if (found != m_entries.end()) {
        // Splicing moves the list node without invalidating the iterator stored in the entry.
        m_recent.splice(m_recent.begin(), m_recent, found->second.recent);
        return found->second.picture;
    }
    auto picture = std::make_shared<PreviewPicture>();
    const auto path = m_paths.find(handle);
    if (path != m_paths.end() && !path->second.isEmpty()) {
        // An animation may fill half the budget, 32 MB of 64, so other pictures can stay beside
        // it.
        QString problem;
        *picture = DecodePreviewPicture(path->second, m_display, m_budget / 2, &problem);
        ++m_decodes;
        // A failed picture can be evicted and decoded again, so its handle may already be listed.
        if (!problem.isEmpty() && !HasProblem(handle))
            m_problems.push_back({handle, problem});
    }
    m_recent.push_front(handle);
    m_entries[handle] = {picture, m_recent.begin()};
    m_bytes += picture->GetBytes();
    Evict();
    return picture;
}

PictureHeader PictureCache::GetHeader(int handle)
{
    const auto decoded = m_entries.find(handle);
    if (decoded != m_entries.end())
        return {decoded->second.picture->originalSize, decoded->second.picture->opaque};
    const auto known = m_headers.find(handle);
    if (known != m_headers.end())
        return known->second;
    PictureHeader header;
    const auto path = m_paths.find(handle);
    if (path != m_paths.end() && !path->second.isEmpty()) {
        QImageReader reader(path->second);
        // The size is turned upright by hand below.
        reader.setAutoTransform(false);
        header.size = UprightSize(reader.size(), GetPictureOrientation(ToCoreText(path->second)));
        header.opaque = IsOpaqueFormat(reader.imageFormat());
        if (!header.size.isValid()) // a format that tells its size only once decoded
            header.size = Get(handle)->originalSize;
    }
    m_headers[handle] = header;
    return header;
}

bool PictureCache::HasProblem(int handle) const
{
    for (const PictureProblem& problem : m_problems) {
        if (problem.handle == handle)
            return true;
    }
    return false;
}

void PictureCache::Evict()
{
    // The picture just drawn stays, even when it alone is over the budget.
    while (m_bytes > m_budget && m_recent.size() > 1) {
        // A missing picture counts zero bytes: dropping it frees nothing and the loop goes on.
        const int handle = m_recent.back();
        m_recent.pop_back();
        const auto entry = m_entries.find(handle);
        m_bytes -= entry->second.picture->GetBytes();
        m_entries.erase(entry);
    }
}
