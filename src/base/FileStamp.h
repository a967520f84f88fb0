#pragma once

#include <cstdint>
#include <string>

// What tells one state of a file on disk from another: whether it is there,
// which file the name stands for (a replacing rename gives another one), its
// size and the time it was last written, to the nanosecond. Two stamps that
// differ mean another program changed, replaced or removed the file.
struct FileStamp {
    bool exists = false;
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::int64_t size = 0;
    std::int64_t modifiedNs = 0;

    bool operator==(const FileStamp&) const = default;
};

// The stamp of the file path names (a link is followed); an absent file, or
// one that cannot be looked at, has the stamp of no file.
FileStamp ReadFileStamp(const std::string& path);
