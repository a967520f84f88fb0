/*
 * Saves a file by writing a temporary one beside it and renaming that over the target. The calls
 * go Open, Write as often as needed, then one of the two commits, which flush and close through
 * FinishWriting before they rename. m_state carries the first failure through all of them, while
 * m_fd and m_temporary record what still has to be cleaned up. A device or pipe saved with
 * WriteThrough skips the temporary file and the rename and gets its bytes directly. The functions
 * at the end work without a SaveFile or wrap one.
 */
#include "base/SaveFile.h"

#include "base/Format.h"
#include "base/TempFile.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "internal/SystemCalls.h"

namespace fs = std::filesystem;

namespace {

// The temporary file shares the target's folder because a rename cannot cross file systems.
// "/a/show.rps" gives "/a/.show.rps." and a bare "show.rps" gives "./.show.rps.", to which the
// random part is added. The leading dot is also what RecoveryStore::List goes by to skip such
// files.
std::string TemporaryPrefix(const std::string& path)
{
    const fs::path target(path);
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    return (folder / ("." + target.filename().string() + ".")).string();
}

// The file a write-through save replaces: the end of a chain of links.
std::string ResolveLinks(const std::string& target)
{
    std::error_code error;
    if (!fs::is_symlink(target, error))
        return target;
    const fs::path real = fs::weakly_canonical(target, error);
    // When the chain cannot be followed, as with links in a circle, the path is used as given.
    return error ? target : real.string();
}

// Follows links. A missing file is not special, so a first save takes the normal way, and neither
// is a folder, which Open refuses with its own message.
bool IsSpecialFile(const std::string& path)
{
    std::error_code error;
    const fs::file_status status = fs::status(path, error);
    return !error && fs::exists(status) && !fs::is_regular_file(status) && !fs::is_directory(status);
}

// Writes all of bytes to fd; 0, or the errno of the first failure.
int WriteAll(int fd, std::span<const std::uint8_t> bytes)
{
    // write may take fewer bytes than offered, so each turn goes on from what has been accepted so
    // far.
    std::size_t done = 0;
    while (done < bytes.size()) {
        // At most 1 GB a call: Windows' write takes an unsigned count.
        const auto part = std::min<std::size_t>(bytes.size() - done, std::size_t{1} << 30);
        const auto count = write(fd, bytes.data() + done, static_cast<unsigned>(part));
        // A signal came before anything was written; the same part is offered again.
        if (count < 0 && errno == EINTR)
            continue;
        // A count of 0 sets no errno and would keep the loop turning for ever, so it is reported
        // as a full disk.
        if (count <= 0)
            return count < 0 ? errno : ENOSPC;
        done += static_cast<std::size_t>(count);
    }
    return 0;
}

// A rename changes the folder, not the file, so the folder needs its own flush for the new name to
// outlast a power cut. By then the target is already replaced, so no failure is passed back.
void SyncFolder(const std::string& path)
{
    const fs::path folder = fs::path(path).has_parent_path() ? fs::path(path).parent_path() : fs::path(".");
    SyncFolderOf(folder.string().c_str());
}

} // namespace

SaveFile::SaveFile(std::string target, Links links) : m_target(std::move(target)), m_links(links) {}

SaveFile::~SaveFile()
{
    // After a successful commit the descriptor and the temporary name are both cleared, and this
    // does nothing.
    Cancel();
}

// The error comes in as an argument because the close and unlink of the cleanup may overwrite
// errno. Callers pass the target as given, so the message names the path the user knows, not the
// temporary one.
Result SaveFile::Fail(const char* what, const std::string& path, int error)
{
    m_state = Result::Failure(Format("cannot %s %s: %s", what, path.c_str(), std::strerror(error)));
    RemoveTemporary();
    return m_state;
}

// Closes before it unlinks, since Windows does not delete a file held open this way. Both fields
// are reset, so a second call is harmless. A device written in place has no temporary name: it is
// closed and never unlinked.
void SaveFile::RemoveTemporary()
{
    if (m_fd >= 0) {
        close(m_fd);
        m_fd = -1;
    }
    if (!m_temporary.empty()) {
        unlink(m_temporary.c_str());
        m_temporary.clear();
    }
}

// m_state stays as it was; a Write after this fails because no descriptor is open.
void SaveFile::Cancel()
{
    RemoveTemporary();
}

Result SaveFile::Open()
{
    // With Replace a link stays unresolved, and the rename then takes the place of the link
    // itself, not of the file it leads to.
    m_resolved = m_links == Links::WriteThrough ? ResolveLinks(m_target) : m_target;
    std::error_code error;
    if (fs::is_directory(m_resolved, error)) {
        m_state = Result::Failure(Format("cannot write %s: it is a folder", m_target.c_str()));
        return m_state;
    }
    // A device or a FIFO renamed over would be gone from its folder.
    if (m_links == Links::Replace && IsSpecialFile(m_resolved) && !fs::is_symlink(m_resolved, error)) {
        m_state = Result::Failure(Format("%s is not a regular file", m_target.c_str()));
        return m_state;
    }
    // From here on m_inPlace tells the commits that there is nothing to flush, back up or rename.
    m_inPlace = m_links == Links::WriteThrough && IsSpecialFile(m_resolved);
    if (m_inPlace) {
        m_fd = open(m_resolved.c_str(), O_WRONLY | O_TRUNC | kPlainFileFlags);
        return m_fd < 0 ? Fail("open", m_target, errno) : m_state;
    }
    // The name goes into a local first: after a failure it holds the last path tried, which may be
    // someone else's file. Stored in m_temporary, it would be unlinked by Fail.
    std::string name;
    m_fd = CreateUniqueFile(TemporaryPrefix(m_resolved), "", name);
    if (m_fd < 0)
        return Fail("create a temporary file beside", m_target, errno);
    m_temporary = name;
    // The rename puts a new file under the old name, so the earlier file's mode has to be carried
    // over beforehand.
    CopyModeFrom(m_fd, m_resolved.c_str());
    return m_state;
}

Result SaveFile::Write(std::span<const std::uint8_t> bytes)
{
    if (!m_state)
        return m_state;
    // Holds before Open as well as after Cancel or a commit, so a finished SaveFile cannot be
    // written to again.
    if (m_fd < 0) {
        m_state = Result::Failure(Format("cannot write %s: it was not opened", m_target.c_str()));
        return m_state;
    }
    if (const int error = WriteAll(m_fd, bytes); error != 0)
        return Fail("write", m_target, error);
    return m_state;
}

Result SaveFile::Write(std::string_view text)
{
    return Write({reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
}

// Flushes and closes ahead of any rename; otherwise a crash could leave the target's name on a
// file whose bytes never reached the disk. In-place targets are not flushed, since a pipe would
// answer that with an error.
Result SaveFile::FinishWriting()
{
    if (!m_state)
        return m_state;
    if (m_fd < 0) {
        m_state = Result::Failure(Format("cannot write %s: it was not opened", m_target.c_str()));
        return m_state;
    }
    // A full disk or a failing device often shows only here.
    if (!m_inPlace && SyncDescriptor(m_fd) != 0)
        return Fail("write", m_target, errno);
    // The descriptor is forgotten before it is closed, so that after a failing close the cleanup
    // does not close the same number again, which another thread may have been given meanwhile.
    const int fd = m_fd;
    m_fd = -1;
    if (close(fd) != 0)
        return Fail("write", m_target, errno);
    return m_state;
}

Result SaveFile::Commit()
{
    if (!FinishWriting())
        return m_state;
    if (m_inPlace)
        return m_state;
    if (RenameReplacing(m_temporary.c_str(), m_resolved.c_str()) != 0)
        return Fail("replace", m_target, errno);
    // The temporary name no longer exists; clearing it keeps the destructor from unlinking
    // whatever might take that name later.
    m_temporary.clear();
    SyncFolder(m_resolved);
    return m_state;
}

// The new bytes are on disk before the earlier file is moved, so a full disk fails while the
// target is still in its place.
Result SaveFile::CommitKeepingBackup(const std::string& backupPath)
{
    if (!FinishWriting())
        return m_state;
    std::error_code error;
    // A target that does not exist yet, or one written in place, leaves nothing to keep, and any
    // older backup stays untouched.
    const bool existed = !m_inPlace && fs::exists(m_resolved, error);
    // rename replaces an older backup in one step, so there is never a moment
    // without both the earlier file and a backup of it.
    if (existed && RenameReplacing(m_resolved.c_str(), backupPath.c_str()) != 0) {
        const int cause = errno;
        m_state = Result::Failure(
            Format("cannot keep the earlier %s as %s: %s", m_target.c_str(), backupPath.c_str(), std::strerror(cause)));
        RemoveTemporary();
        return m_state;
    }
    if (m_inPlace)
        return m_state;
    if (RenameReplacing(m_temporary.c_str(), m_resolved.c_str()) != 0) {
        // Saved first, as moving the earlier file back may change errno. That move depends on
        // existed: without it, backupPath could hold a backup from another save, which must not
        // become the target.
        const int cause = errno;
        if (existed)
            RenameReplacing(backupPath.c_str(), m_resolved.c_str()); // the earlier file back in its place
        return Fail("replace", m_target, cause);
    }
    m_temporary.clear();
    SyncFolder(m_resolved);
    return m_state;
}

Result CheckSaveTarget(const std::string& path)
{
    struct stat status {};
    // stat follows links, so a link to nothing gives ENOENT. A missing parent folder gives it too
    // and passes here; the save itself then fails.
    if (stat(path.c_str(), &status) != 0)
        return errno == ENOENT ? Result::Ok()
                               : Result::Failure(Format("cannot write %s: %s", path.c_str(), std::strerror(errno)));
    if (!S_ISREG(status.st_mode))
        return Result::Failure(Format("%s is not a regular file", path.c_str()));
    return Result::Ok();
}

Result WriteNewFile(const std::string& path, std::span<const std::uint8_t> bytes)
{
    // O_EXCL makes the check for an existing name and the creation one step, so no other process
    // can slip a file in between.
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | kNoFollowFlag | kPlainFileFlags, 0666);
    if (fd < 0)
        return Result::Failure(Format("cannot create %s: %s", path.c_str(), std::strerror(errno)));
    int error = WriteAll(fd, bytes);
    // A full disk often shows only here.
    if (error == 0 && SyncDescriptor(fd) != 0)
        error = errno;
    // The file is closed whatever happened before, but an error from close counts only when there
    // was no earlier one.
    if (close(fd) != 0 && error == 0)
        error = errno;
    if (error != 0)
        return Result::Failure(Format("cannot write %s: %s", path.c_str(), std::strerror(error)));
    return Result::Ok();
}

// Uses the default Links::Replace. The early returns need no cleanup of their own, as the
// destructor of file removes the temporary one.
Result WriteFileReplacing(const std::string& path, std::span<const std::uint8_t> bytes)
{
    SaveFile file(path);
    if (Result opened = file.Open(); !opened)
        return opened;
    if (Result written = file.Write(bytes); !written)
        return written;
    return file.Commit();
}
