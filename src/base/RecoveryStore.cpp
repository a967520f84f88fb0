/*
 * Keeps recovery copies as pairs of files under one name, a document and a small text saying where
 * it belongs. Write prepares the folder, then saves the copy and after it the text; Remove deletes
 * them in the reverse order. List pairs the files up again by name and judges which pairs are
 * readable, and DropOlderThan works from its result. The store remembers only the folder's path,
 * so each call looks at the disk afresh and copes with halves left by an interrupted run.
 */
#include "base/RecoveryStore.h"

#include "base/Format.h"
#include "base/SaveFile.h"
#include "base/WholeFile.h"

#include <sys/stat.h>
#ifndef _WIN32
#include <unistd.h>
#endif

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>
#include <set>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// The strict comparison wants something before the ending: "a.rps" ends with ".rps", while ".rps"
// alone does not, so no empty name comes out of it.
bool EndsWith(std::string_view text, std::string_view end)
{
    return text.size() > end.size() && text.substr(text.size() - end.size()) == end;
}

// A stem of plain characters only, so no title makes a hidden or odd name.
std::string PlainStem(std::string_view title)
{
    // stem() drops the folders and the last extension, so "talks/my show.rps" becomes "my show"
    // and, after the loop, "my_show". The loop goes by bytes: a letter of two bytes in UTF-8 turns
    // into two underscores.
    std::string stem(fs::path(std::string(title)).stem().string());
    for (char& c : stem) {
        const bool plain =
            (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
        if (!plain)
            c = '_';
    }
    // Cutting after the loop cannot split a character, since only single-byte ones are left by
    // then.
    if (stem.size() > 40)
        stem.resize(40);
    return stem.empty() ? std::string("Untitled") : stem;
}

std::string RandomPart()
{
    std::random_device device;
    // Two 32-bit draws fill the upper and lower halves of the value, printed as 16 hex digits with
    // leading zeros.
    const std::uint64_t value = (std::uint64_t(device()) << 32) ^ device();
    return Format("%016llx", static_cast<unsigned long long>(value));
}

Result MakePrivateFolder(const std::string& path)
{
    std::error_code error;
    // An error here is not looked at: if the parent is still missing, making the folder fails too
    // and the checks below report it.
    fs::create_directories(fs::path(path).parent_path(), error);
#ifdef _WIN32
    fs::create_directory(path, error);
#else
    // EEXIST passes for whatever has the name, a file or a link as well; the checks that follow
    // decide whether it will do.
    if (mkdir(path.c_str(), 0700) != 0 && errno != EEXIST)
        return Result::Failure(Format("cannot make the folder %s: %s", path.c_str(), std::strerror(errno)));
#endif
    // symlink_status looks at the name itself, so a link to a folder shows up as a link and is
    // refused.
    const fs::file_status status = fs::symlink_status(path, error);
    if (error || status.type() != fs::file_type::directory)
        return Result::Failure(path + " is not a folder");
#ifndef _WIN32
    struct stat own {};
    if (lstat(path.c_str(), &own) != 0 || own.st_uid != geteuid())
        return Result::Failure(path + " is not the user's own folder");
    // mkdir's mode counts only for a folder it makes; one already there with other bits, say 0755,
    // needs its own chmod.
    if ((own.st_mode & 0777) != 0700)
        chmod(path.c_str(), 0700);
#endif
    return Result::Ok();
}

// Turns both kinds of failure, a file that cannot be read and one that cannot be parsed, into an
// empty result with the reason in error, so one damaged file does not end List.
std::optional<RecoveryInfo> ReadInfo(const std::string& path, std::string& error)
{
    std::vector<std::uint8_t> bytes;
    if (Result read = ReadWholeFile(path, kMaxRecoveryInfoSize, bytes); !read) {
        error = read.GetMessage();
        return std::nullopt;
    }
    try {
        return ParseRecoveryInfo(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    } catch (const RecoveryInfoError& fault) {
        error = fs::path(path).filename().string() + " is damaged: " + fault.what();
        return std::nullopt;
    }
}

// Compares the files, not the spelling of their paths, so a link or a detour through ".." is
// recognised. A path that does not exist gives false, which lets the first write under a new name
// through.
bool SameFile(const std::string& one, const std::string& other)
{
    std::error_code error;
    return fs::equivalent(one, other, error) && !error;
}

} // namespace

std::string RecoveryStore::DefaultFolder()
{
    fs::path state;
    // A relative XDG_STATE_HOME is passed over, as it would make the folder depend on the current
    // directory.
    if (const char* home = std::getenv("XDG_STATE_HOME"); home && *home == '/')
        state = home;
    else if (const char* user = std::getenv("HOME"); user && *user)
        state = fs::path(user) / ".local" / "state";
    else
        state = fs::temp_directory_path();
    return (state / "slidewright" / "recovery").string();
}

std::string RecoveryStore::CopyPath(const std::string& name) const
{
    return (fs::path(m_folder) / (name + kCopyExtension)).string();
}

std::string RecoveryStore::InfoPath(const std::string& name) const
{
    return (fs::path(m_folder) / (name + kInfoExtension)).string();
}

// Both names must be free, or a leftover half would be paired with the new copy. Nothing is
// reserved: the name is taken only once Write has made a file. An error from exists counts as
// free, so a folder that cannot be looked into does not keep the loop running.
std::string RecoveryStore::NewName(std::string_view title) const
{
    for (;;) {
        const std::string name = PlainStem(title) + "-" + RandomPart();
        std::error_code error;
        if (!fs::exists(CopyPath(name), error) && !fs::exists(InfoPath(name), error))
            return name;
    }
}

Result RecoveryStore::Prepare() const
{
    return MakePrivateFolder(m_folder);
}

Result RecoveryStore::Write(const std::string& name, std::span<const std::uint8_t> document,
                            const RecoveryInfo& info) const
{
    if (Result ready = Prepare(); !ready)
        return ready;
    const std::string copy = CopyPath(name);
    // The two can be one file when the document being edited is itself a copy from this folder.
    if (!info.documentPath.empty() && SameFile(copy, info.documentPath))
        return Result::Failure("the recovery copy would replace " + info.documentPath);
    if (Result written = WriteFileReplacing(copy, document); !written)
        return written;
    // Stopping before this point leaves a new name with a copy but no text, which List reports as
    // unreadable; the text never gets there ahead of its document.
    const std::string text = FormatRecoveryInfo(info);
    return WriteFileReplacing(InfoPath(name), {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
}

void RecoveryStore::Remove(const std::string& name) const
{
    std::error_code error;
    // With the text gone first, a removal cut short leaves a copy that List no longer offers as
    // readable. A file already missing is no error to fs::remove.
    fs::remove(InfoPath(name), error);
    fs::remove(CopyPath(name), error);
}

std::vector<RecoveryStore::Entry> RecoveryStore::List() const
{
    // The set joins the halves, "a.rps" and "a.where" giving one "a", and hands the names on in
    // sorted order.
    std::set<std::string> names;
    std::error_code error;
    // A missing folder sets error at once and the list comes out empty. The increment sets error
    // anew, so a failed look at one file does not end the walk.
    for (fs::directory_iterator it(m_folder, error), end; !error && it != end; it.increment(error)) {
        const std::string file = it->path().filename().string();
        if (file.front() == '.' || !it->is_regular_file(error))
            continue; // a save's temporary file, the unreadable folder
        for (const char* extension : {kCopyExtension, kInfoExtension}) {
            if (EndsWith(file, extension))
                names.insert(file.substr(0, file.size() - std::strlen(extension)));
        }
    }
    std::vector<Entry> entries;
    for (const std::string& name : names) {
        Entry entry{name, std::nullopt, {}};
        entry.info = ReadInfo(InfoPath(name), entry.error);
        // A text without its document has nothing to recover, so its info is dropped and it sorts
        // with the unreadable ones.
        if (entry.info && !fs::is_regular_file(CopyPath(name), error)) {
            entry.info.reset();
            entry.error = "the copy " + name + kCopyExtension + " is missing";
        }
        entries.push_back(std::move(entry));
    }
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        if (a.info.has_value() != b.info.has_value())
            return a.info.has_value();
        // Reached only when both have info or both lack it; two without count as equal and stay in
        // name order. Times 300 and 100 and a damaged entry come out as 100, 300, damaged.
        return a.info && a.info->writtenAt < b.info->writtenAt;
    });
    return entries;
}

Result RecoveryStore::SetAside(const std::string& name, std::string& movedTo) const
{
    const fs::path aside = fs::path(m_folder) / kUnreadableFolder;
    if (Result ready = MakePrivateFolder(aside.string()); !ready)
        return ready;
    // This is the folder, not a file in it, and it is set before the moves, so it holds even when
    // one of them fails.
    movedTo = aside.string();
    for (const std::string& path : {CopyPath(name), InfoPath(name)}) {
        std::error_code error;
        // Either half may be absent, so a call repeated after a failed second move skips the one
        // already moved. symlink_status lets a link to nothing count as present and be moved too.
        if (!fs::exists(fs::symlink_status(path, error)))
            continue;
        fs::rename(path, aside / fs::path(path).filename(), error);
        if (error)
            return Result::Failure(Format("cannot move %s aside: %s", path.c_str(), error.message().c_str()));
    }
    return Result::Ok();
}

std::vector<std::string> RecoveryStore::DropOlderThan(std::int64_t now, std::int64_t maxAgeSeconds) const
{
    std::vector<std::string> dropped;
    for (const Entry& entry : List()) {
        // Entries without info have no known age and are kept. The limit is strict: with now 1000
        // and an age of 600, a copy written at 399 goes and one written at 400 stays.
        if (entry.info && entry.info->writtenAt < now - maxAgeSeconds) {
            Remove(entry.name);
            dropped.push_back(entry.name);
        }
    }
    return dropped;
}
