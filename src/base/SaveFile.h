#pragma once

#include "base/Result.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

// The one way a file is saved. Open creates a new temporary file in the
// target's folder, Write appends to it, Commit flushes it to disk and renames
// it over the target. Until Commit succeeds the target is untouched; a
// SaveFile dropped or failed before that removes its temporary file. The
// first failure sticks: later calls return it again, and it names what
// failed ("cannot write show.rp: No space left on device").
class SaveFile {
public:
    // What happens when the target is a symbolic link or no regular file.
    enum class Links {
        Replace,     // the new file takes the link's name (for shared folders); no regular file is refused
        WriteThrough // the file the link names is replaced; a device or a pipe is written in place
    };

    explicit SaveFile(std::string target, Links links = Links::Replace);
    ~SaveFile();
    SaveFile(const SaveFile&) = delete;
    SaveFile& operator=(const SaveFile&) = delete;

    Result Open();
    Result Write(std::span<const std::uint8_t> bytes);
    Result Write(std::string_view text);
    // Replaces the target with what was written.
    Result Commit();
    // Like Commit, but an existing target first becomes backupPath (an older
    // backup is replaced). When the backup cannot be made nothing is replaced.
    Result CommitKeepingBackup(const std::string& backupPath);
    // Drops what was written; the target stays as it was.
    void Cancel();

    const std::string& GetTarget() const { return m_target; }
    // The file being written until Commit, for a writer in another process.
    const std::string& GetTemporaryPath() const { return m_temporary; }

private:
    Result Fail(const char* what, const std::string& path, int error);
    Result FinishWriting();
    void RemoveTemporary();

    std::string m_target;   // as given, for messages
    std::string m_resolved; // the file actually replaced
    Links m_links;
    std::string m_temporary;
    int m_fd = -1;
    bool m_inPlace = false;
    Result m_state = Result::Ok();
};

// Whether path may be saved to: absent (a link to nothing counts as
// absent), a regular file, or a symbolic link to one. Anything else (a
// folder, a device, a FIFO, a socket) fails with "X is not a regular file":
// replacing it would destroy it, writing into it may never end.
Result CheckSaveTarget(const std::string& path);

// Creates path with bytes, refusing an existing file or a link, and flushes
// it to disk; for a file in a folder only this run uses, where a temporary
// name beside it would be one more file to account for.
Result WriteNewFile(const std::string& path, std::span<const std::uint8_t> bytes);
inline Result WriteNewFile(const std::string& path, std::string_view text)
{
    return WriteNewFile(path, {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
}

// Saves bytes as the whole content of path through a SaveFile.
Result WriteFileReplacing(const std::string& path, std::span<const std::uint8_t> bytes);
