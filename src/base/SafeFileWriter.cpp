/*
 * Writes a whole buffer to a temporary file beside the target and then moves that file over the
 * target, once for Windows and once for POSIX. Both versions name the temporary file through the
 * same pattern, write, flush and close it, and only then rename. Each failure after the file is
 * created removes it again before returning false with the reason in error.
 */
#include "base/SafeFileWriter.h"

#include "base/Format.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

std::string TemporaryPattern(const std::string& path)
{
    // The temporary file shares the target's folder because a rename replaces a file in one step
    // only within one file system. "docs/show.rp" gives "docs/.show.rp.XXXXXX", and a bare name
    // uses ".".
    const std::filesystem::path target(path);
    const std::filesystem::path folder = target.has_parent_path() ? target.parent_path() : ".";
    std::string name(1, '.');
    name += target.filename().string();
    name += ".XXXXXX";
    return (folder / name).string();
}

} // namespace

#ifdef _WIN32

bool WriteFileReplacing(const std::string& path, std::span<const std::uint8_t> bytes, std::string& error)
{
    std::string temporary = TemporaryPattern(path);
    // Fills in the X characters in place; the size passed counts the terminator. This only picks a
    // name, and the file is created by the fopen below.
    if (_mktemp_s(temporary.data(), temporary.size() + 1) != 0) {
        error = Format("cannot name a temporary file for %s", path.c_str());
        return false;
    }
    // The "x" makes fopen fail if the name has been taken meanwhile, instead of emptying another
    // file.
    FILE* file = std::fopen(temporary.c_str(), "wbx");
    if (file == nullptr) {
        error = Format("cannot create %s: %s", temporary.c_str(), std::strerror(errno));
        return false;
    }
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size() && std::fflush(file) == 0;
    // Kept apart from the write test so that the file is closed even after a failed write; Windows
    // would not remove or move it while it is open.
    const bool closed = std::fclose(file) == 0;
    if (!written || !closed ||
        !MoveFileExA(temporary.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        error = Format("cannot write %s", path.c_str());
        std::remove(temporary.c_str());
        return false;
    }
    return true;
}

#else

bool WriteFileReplacing(const std::string& path, std::span<const std::uint8_t> bytes, std::string& error)
{
    std::string temporaryName = TemporaryPattern(path);
    // mkstemp writes the chosen name into its argument, so it needs a modifiable buffer with a
    // terminator.
    std::vector<char> temporary(temporaryName.begin(), temporaryName.end());
    temporary.push_back('\0');
    const int fd = mkstemp(temporary.data());
    if (fd < 0) {
        error = Format("cannot create a temporary file beside %s: %s", path.c_str(), std::strerror(errno));
        return false;
    }
    // Keep the permissions of the file being replaced; a new file gets the usual ones.
    struct stat existing {};
    if (stat(path.c_str(), &existing) == 0) {
        fchmod(fd, existing.st_mode & 07777);
    } else {
        // umask tells the current mask only by setting a new one, so the second call puts it back.
        // A mask of 022 gives a new file 0644; without this it would keep the 0600 of mkstemp.
        const mode_t mask = umask(0);
        umask(mask);
        fchmod(fd, 0666 & ~mask);
    }
    // The message is built first, because close and unlink may change errno.
    auto fail = [&](const char* what) {
        error = Format("cannot %s %s: %s", what, path.c_str(), std::strerror(errno));
        close(fd);
        unlink(temporary.data());
        return false;
    };
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t count = write(fd, bytes.data() + done, bytes.size() - done);
        // A signal arrived before anything was written, so the same range is tried again.
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0)
            return fail("write");
        done += static_cast<std::size_t>(count);
    }
    if (fsync(fd) != 0)
        return fail("write");
    // The descriptor is given up even when close fails, so this path does not use fail, which
    // would close it a second time.
    if (close(fd) != 0) {
        error = Format("cannot write %s: %s", path.c_str(), std::strerror(errno));
        unlink(temporary.data());
        return false;
    }
    if (std::rename(temporary.data(), path.c_str()) != 0) {
        error = Format("cannot replace %s: %s", path.c_str(), std::strerror(errno));
        unlink(temporary.data());
        return false;
    }
    return true;
}

#endif
