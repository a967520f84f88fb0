#include "preview/PictureCache.h"

PictureCache::PictureCache(const QSize& display, qint64 budgetBytes) : m_display(display), m_budget(budgetBytes) {}

void PictureCache::Declare(int handle, const QString& path)
{
    m_paths[handle] = path;
}

std::shared_ptr<const PreviewPicture> PictureCache::Get(int handle)
{
    const auto found = m_entries.find(handle);
    if (found != m_entries.end()) {
        m_recent.splice(m_recent.begin(), m_recent, found->second.recent);
        return found->second.picture;
    }
    auto picture = std::make_shared<PreviewPicture>();
    const auto path = m_paths.find(handle);
    if (path != m_paths.end() && !path->second.isEmpty()) {
        QString problem;
        *picture = DecodePreviewPicture(path->second, m_display, m_budget / 2, &problem);
        ++m_decodes;
        if (!problem.isEmpty() && !HasProblem(handle))
            m_problems.push_back({handle, problem});
    }
    m_recent.push_front(handle);
    m_entries[handle] = {picture, m_recent.begin()};
    m_bytes += picture->GetBytes();
    Evict();
    return picture;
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
        const int handle = m_recent.back();
        m_recent.pop_back();
        const auto entry = m_entries.find(handle);
        m_bytes -= entry->second.picture->GetBytes();
        m_entries.erase(entry);
    }
}
