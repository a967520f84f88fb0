/*
 * Gathers the distinct pictures of a presentation and searches their paths. CollectPictures walks
 * the record rows once and passes each new path to Add, which keeps paths, times and the handle
 * map in step. Add only appends, so a handle stays valid once it is given out.
 */
#include "script/PictureList.h"

#include "model/RecordKind.h"
#include "model/RecordRows.h"

#include <filesystem>
#include <system_error>

int PictureList::Add(const std::string& path, TimeValue transferTime)
{
    // The handle is worked out before the path is stored: with two paths present, a third gets 3.
    // For a known path emplace changes nothing, and transferTime is ignored.
    const auto [it, inserted] = m_handles.emplace(path, GetCount() + 1);
    if (inserted) {
        m_paths.push_back(path);
        m_times.push_back(transferTime);
    }
    return it->second;
}

int PictureList::GetHandle(const std::string& path) const
{
    const auto it = m_handles.find(path);
    return it == m_handles.end() ? 0 : it->second;
}

PictureList CollectPictures(const RecordRows& rows)
{
    PictureList pictures;
    const TimeValue never = DefaultStamp(); // once: it goes through the time zone
    const int count = rows.GetRecordCount();
    for (int row = 0; row < count; ++row) {
        if (!IsPictureKind(rows.GetRowKind(row)))
            continue;
        const std::string path = rows.GetRowReference(row);
        if (pictures.GetHandle(path) != 0)
            continue;
        const std::uint32_t packed = rows.GetRowStamp(row);
        pictures.Add(path, packed == 0 ? never : UnpackStamp(packed));
    }
    return pictures;
}

std::string FindInaccessiblePicture(const PictureList& pictures)
{
    for (const std::string& path : pictures.GetPaths()) {
        std::error_code error;
        // With the error_code overload a status that cannot be read gives false instead of an
        // exception.
        if (!path.empty() && !std::filesystem::exists(path, error))
            return path;
    }
    return {};
}

std::string FindUncPicture(const PictureList& pictures)
{
    for (const std::string& path : pictures.GetPaths()) {
        if (path.size() >= 2 && path[0] == '\\' && path[1] == '\\')
            return path;
    }
    return {};
}
