#pragma once

// The few file calls whose form differs between POSIX and Windows, so that
// the savers and readers above read the same on both.

#include <cstdio>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#ifdef _WIN32

// Bytes as they are (no CR LF translation), and no handle inherited by a
// program this one starts.
inline constexpr int kPlainFileFlags = _O_BINARY | _O_NOINHERIT;
// Windows opens no symbolic link as a file by this call.
inline constexpr int kNoFollowFlag = 0;

inline int SyncDescriptor(int fd)
{
    return _commit(fd);
}

// Renames from over to in one step, replacing to when it exists; 0 or -1
// with errno, as rename does.
inline int RenameReplacing(const char* from, const char* to)
{
    if (MoveFileExA(from, to, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return 0;
    const DWORD error = GetLastError();
    errno = error == ERROR_ACCESS_DENIED || error == ERROR_SHARING_VIOLATION ? EACCES
            : error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ? ENOENT
            : error == ERROR_DISK_FULL                                       ? ENOSPC
                                                                             : EIO;
    return -1;
}

// A folder's entries reach the disk with the rename itself (MOVEFILE_WRITE_THROUGH).
inline void SyncFolderOf(const char*) {}

// Windows files keep the access rules of their folder.
inline void CopyModeFrom(int, const char*) {}

#else

inline constexpr int kPlainFileFlags = O_CLOEXEC;
inline constexpr int kNoFollowFlag = O_NOFOLLOW;

inline int SyncDescriptor(int fd)
{
    return fsync(fd);
}

inline int RenameReplacing(const char* from, const char* to)
{
    return std::rename(from, to);
}

// Makes a finished rename last through a power cut, as far as the folder allows.
inline void SyncFolderOf(const char* folder)
{
    const int fd = open(folder, O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        fsync(fd);
        close(fd);
    }
}

// Keeps the permissions of the file being replaced; a new file keeps those
// it was created with.
inline void CopyModeFrom(int fd, const char* path)
{
    struct stat existing {};
    if (stat(path, &existing) == 0)
        fchmod(fd, existing.st_mode & 07777);
}

#endif
