/*
 * Fills a stamp from a single stat call, and gives back the untouched default when the path is
 * empty or the call fails.
 */
#include "base/FileStamp.h"

#include <sys/stat.h>

FileStamp ReadFileStamp(const std::string& path)
{
    FileStamp stamp;
    struct stat status {};
    if (path.empty() || stat(path.c_str(), &status) != 0)
        return stamp;
    stamp.exists = true;
    stamp.device = static_cast<std::uint64_t>(status.st_dev);
    stamp.inode = static_cast<std::uint64_t>(status.st_ino);
    stamp.size = static_cast<std::int64_t>(status.st_size);
#ifdef _WIN32
    // Whole seconds only, so two writes within one second get the same time here.
    stamp.modifiedNs = static_cast<std::int64_t>(status.st_mtime) * 1000000000;
#else
    stamp.modifiedNs = static_cast<std::int64_t>(status.st_mtim.tv_sec) * 1000000000 + status.st_mtim.tv_nsec;
#endif
    return stamp;
}
