/*
 * Reads a file into memory under a size limit and an optional signature check, accepting only
 * regular files. ReadWholeFile opens through OpenRegularFile, which wraps the descriptor from
 * OpenRegularFileDescriptor in a stream that closes itself. The data then arrives in chunks, each
 * measured against the limit before it is stored, so a refusal comes early. Failures travel back
 * as a Result with the message, and the byte buffer is left empty.
 */
#include "base/WholeFile.h"

#include "base/Format.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

Result Refuse(const std::string& path, const FileExpectation& expected, const std::string& reason,
              std::vector<std::uint8_t>& bytes)
{
    bytes.clear();
    // clear alone keeps the capacity; this asks for the memory of a refused file to be given back.
    bytes.shrink_to_fit();
    if (expected.kind.empty())
        return Result::Failure(Format("%s: %s", path.c_str(), reason.c_str()));
    return Result::Failure(Format("not a valid %s: %s", expected.kind.c_str(), reason.c_str()));
}

bool StartsWith(const std::vector<std::uint8_t>& bytes, std::span<const std::uint8_t> signature)
{
    // The size test comes first, as std::equal would read past the end of a file shorter than the
    // signature.
    return bytes.size() >= signature.size() && std::equal(signature.begin(), signature.end(), bytes.begin());
}

Result RefuseKind(const std::string& path, bool folder)
{
    if (folder)
        return Result::Failure(Format("cannot open %s: it is a folder", path.c_str()));
    return Result::Failure(Format("%s is not a regular file", path.c_str()));
}

} // namespace

#ifdef _WIN32

// A folder is refused by name; a device (NUL, CON, COM1...) or a pipe opens
// at once and is told by the kind of its open handle: only a disk file reads.
Result OpenRegularFileDescriptor(const std::string& path, int& fd)
{
    fd = -1;
    std::error_code error;
    // An error here is not reported: a missing path is no folder, so _open below fails and gives
    // the reason.
    const auto status = std::filesystem::status(path, error);
    if (std::filesystem::is_directory(status))
        return RefuseKind(path, true);
    fd = _open(path.c_str(), _O_RDONLY | _O_BINARY | _O_NOINHERIT);
    if (fd < 0)
        return Result::Failure(Format("cannot open %s: %s", path.c_str(), std::strerror(errno)));
    const HANDLE handle = reinterpret_cast<HANDLE>(_get_osfhandle(fd));
    if (GetFileType(handle) != FILE_TYPE_DISK) {
        _close(fd);
        fd = -1;
        return RefuseKind(path, false);
    }
    return Result::Ok();
}

#else

// Opened without waiting (a FIFO's open would wait for a writer), the kind is
// taken from the open file itself, then reads wait as usual again.
Result OpenRegularFileDescriptor(const std::string& path, int& fd)
{
    fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return Result::Failure(Format("cannot open %s: %s", path.c_str(), std::strerror(errno)));
    // Zeroed, so that when fstat fails S_ISDIR below reads a defined mode and answers no.
    struct stat status {};
    if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        const bool folder = S_ISDIR(status.st_mode);
        close(fd);
        fd = -1;
        return RefuseKind(path, folder);
    }
    // Only O_NONBLOCK is taken away; the other status flags stay as they were.
    const int flags = fcntl(fd, F_GETFL);
    if (flags < 0 || fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        // Kept before close, which may change errno.
        const int failure = errno;
        close(fd);
        fd = -1;
        return Result::Failure(Format("cannot open %s: %s", path.c_str(), std::strerror(failure)));
    }
    return Result::Ok();
}

#endif

Result OpenRegularFile(const std::string& path, FileHandle& file)
{
    file.reset();
    int fd = -1;
    if (Result opened = OpenRegularFileDescriptor(path, fd); !opened)
        return opened;
#ifdef _WIN32
    file.reset(_fdopen(fd, "rb"));
#else
    file.reset(fdopen(fd, "rb"));
#endif
    // A stream that was made owns fd and closes it; without one, fd still has to be closed here.
    if (!file) {
        const int failure = errno;
#ifdef _WIN32
        _close(fd);
#else
        close(fd);
#endif
        return Result::Failure(Format("cannot open %s: %s", path.c_str(), std::strerror(failure)));
    }
    return Result::Ok();
}

std::string FormatByteLimit(std::size_t limit)
{
    // The largest unit that divides evenly is used: 67108864 gives "64 MB", 1572864 gives "1536
    // KB" and 1000 gives "1000 bytes".
    if (limit >= (std::size_t{1} << 20) && limit % (std::size_t{1} << 20) == 0)
        return Format("%zu MB", limit >> 20);
    if (limit >= 1024 && limit % 1024 == 0)
        return Format("%zu KB", limit >> 10);
    return Format("%zu bytes", limit);
}

Result ReadWholeFile(const std::string& path, const FileExpectation& expected, std::vector<std::uint8_t>& bytes)
{
    bytes.clear();
    FileHandle file;
    if (Result opened = OpenRegularFile(path, file); !opened)
        return opened;
    char chunk[65536];
    bool checked = expected.signature.empty();
    for (;;) {
        const std::size_t count = std::fread(chunk, 1, sizeof chunk, file.get());
        // bytes never holds more than the limit, so the subtraction cannot wrap, while adding
        // count to the size could. With a limit of 100, a file of 100 bytes passes and one of 101
        // is refused.
        if (count > expected.limit - bytes.size())
            return Refuse(path, expected, "larger than " + FormatByteLimit(expected.limit), bytes);
        bytes.insert(bytes.end(), chunk, chunk + count);
        // A short count means the end or a read error; ferror tells them apart after the loop. A
        // file of exactly 65536 bytes takes a second pass that reads nothing.
        const bool atEnd = count < sizeof chunk;
        // A signature longer than one chunk waits for more data; at the end of the file a shorter
        // one is compared anyway and fails.
        if (!checked && (bytes.size() >= expected.signature.size() || atEnd)) {
            if (!StartsWith(bytes, expected.signature))
                return Refuse(path, expected, "wrong file signature", bytes);
            checked = true;
        }
        if (atEnd)
            break;
    }
    if (std::ferror(file.get())) {
        bytes.clear();
        return Result::Failure(Format("cannot read %s: %s", path.c_str(), std::strerror(errno)));
    }
    return Result::Ok();
}

Result ReadWholeFile(const std::string& path, std::size_t limit, std::vector<std::uint8_t>& bytes)
{
    return ReadWholeFile(path, FileExpectation{limit, {}, {}}, bytes);
}
