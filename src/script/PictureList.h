#pragma once

#include "model/TimeStamp.h"

#include <string>
#include <unordered_map>
#include <vector>

class RecordRows;

// The distinct picture paths of a presentation in order of first appearance,
// compared exactly (letter case included). A path's position counted from 1
// is its handle in the script. Beside each path it keeps a transfer time:
// the stamp its records carry from the last upload.
class PictureList {
public:
    // Appends path unless it is there already; returns its handle either way.
    int Add(const std::string& path, TimeValue transferTime);

    // 1-based handle, or 0 for a path that is not in the list. No search:
    // scripts of many records look a handle up for each of them.
    int GetHandle(const std::string& path) const;

    int GetCount() const { return static_cast<int>(m_paths.size()); }
    bool IsEmpty() const { return m_paths.empty(); }
    // index is 0-based (handle - 1).
    const std::string& GetPath(int index) const { return m_paths.at(static_cast<std::size_t>(index)); }
    const std::vector<std::string>& GetPaths() const { return m_paths; }

    // Parallel to GetPaths(); remote publishing updates them after a transfer.
    const std::vector<TimeValue>& GetTransferTimes() const { return m_times; }
    std::vector<TimeValue>& GetTransferTimes() { return m_times; }

private:
    std::vector<std::string> m_paths;
    std::vector<TimeValue> m_times;
    std::unordered_map<std::string, int> m_handles;
};

// The picture rows' references from the first record to the last (the end
// mark excluded); a path's transfer time is its first row's unpacked stamp,
// or the default stamp when that row's packed stamp is 0.
PictureList CollectPictures(const RecordRows& rows);

// The first non-empty path whose file status cannot be read (missing or
// unreachable); empty when every file is there.
std::string FindInaccessiblePicture(const PictureList& pictures);
// The first path in network (UNC) form, starting with two backslashes.
std::string FindUncPicture(const PictureList& pictures);
