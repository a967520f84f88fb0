/*
 * Puts a newly built page folder in the place of an earlier one. MakeBuildingFolder makes a locked
 * folder beside the target; once that is filled, SwapIn brings it in by a plain rename, by
 * exchanging the two folders or, failing that, file by file. FindForeignFile tells whether a
 * folder holds something its list of files does not name, and RemoveLeftCopies clears building
 * folders that stopped runs left behind. Deletion goes by the names in a page's list, not by what
 * a folder happens to hold.
 */
#include "web/PageFolder.h"

#include "base/Format.h"
#include "base/SaveFile.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <random>
#include <system_error>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace PageFolder {

namespace {

// The list of a page being moved in, written beside the building page's
// own list and renamed over the folder's.
constexpr const char* kNextManifest = ".slidewright-page.next";
// For the target /srv/show a building folder is named like /srv/.show.new-a1b2c3. RemoveLeftCopies
// knows the folders by this pattern, so after a change to it older copies are no longer found.
constexpr const char* kBuildingTag = "new-";
constexpr std::size_t kSuffixLength = 6;
// 26 letters and 10 digits: the 36 in MakeBuildingFolder must match this length.
constexpr const char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";

std::string Describe(int error)
{
    return std::strerror(error);
}

// The target must not end in a slash: filename() would be empty and the prefix would lose the
// folder's name.
std::string BuildingPrefix(const fs::path& target)
{
    return "." + target.filename().string() + "." + kBuildingTag;
}

// symlink_status looks at the link itself, so a link to a file gives false, as does a path that is
// missing or cannot be examined.
bool IsRegular(const fs::path& path)
{
    std::error_code code;
    return fs::is_regular_file(fs::symlink_status(path, code));
}

bool IsRealFolder(const fs::path& path)
{
    std::error_code code;
    return fs::is_directory(fs::symlink_status(path, code));
}

// When opening or reading the folder fails, listed is false and the names may be incomplete.
// Sorting makes FindForeignFile report the same file first on each run.
std::vector<std::string> SortedNames(const fs::path& folder, bool& listed)
{
    std::vector<std::string> names;
    std::error_code code;
    for (fs::directory_iterator it(folder, code), end; !code && it != end; it.increment(code))
        names.push_back(it->path().filename().string());
    listed = !code;
    std::sort(names.begin(), names.end());
    return names;
}

void RemoveIfRegular(const fs::path& path)
{
    std::error_code code;
    if (IsRegular(path))
        fs::remove(path, code);
}

// Removes the folder only when it is a real, empty folder.
void RemoveIfEmptyFolder(const fs::path& path)
{
    // fs::remove fails on a folder that still has content; the error is dropped and the folder
    // stays.
    std::error_code code;
    if (IsRealFolder(path))
        fs::remove(path, code);
}

bool IsBuildingName(const std::string& name, const std::string& prefix)
{
    if (name.size() != prefix.size() + kSuffixLength || name.compare(0, prefix.size(), prefix) != 0)
        return false;
    // strchr also finds the terminating zero of kLetters, so a zero character needs its own test.
    return std::all_of(name.begin() + static_cast<std::ptrdiff_t>(prefix.size()), name.end(),
                       [](char c) { return std::strchr(kLetters, c) != nullptr && c != '\0'; });
}

// Opens the folder itself without following a link; -1 when it cannot.
int OpenFolder(const fs::path& folder)
{
    // O_CLOEXEC keeps a started program from inheriting the descriptor, which would hold the lock
    // on after this process closed its own.
    return open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

// Writes the list as the folder's own in one rename.
Result PutManifest(const fs::path& building, const fs::path& target, const PageManifest& manifest)
{
    const fs::path next = building / kNextManifest;
    std::error_code code;
    fs::remove(next, code);
    if (Result written = WriteNewFile(next.string(), manifest.ToText()); !written)
        return written;
    if (std::rename(next.c_str(), (target / PageManifest::kFileName).c_str()) != 0)
        return Result::Failure(
            Format("cannot write the list of files in %s: %s", target.c_str(), Describe(errno).c_str()));
    return Result::Ok();
}

// The fallback: the folder stays and takes the new files one rename each;
// meanwhile its list names the files of both pages, so a run stopped here
// leaves a folder that is still the page's own.
Result MoveIn(const fs::path& building, const fs::path& target, const PageManifest& earlier, const PageManifest& page,
              const StepHook& hook)
{
    if (Result listed = PutManifest(building, target, PageManifest::Join(earlier, page)); !listed)
        return listed;
    std::error_code code;
    // An error is not reported here; the first rename into a missing image folder fails with its
    // own message.
    if (!IsRealFolder(target / "image"))
        fs::create_directory(target / "image", code);
    bool imagesBegun = false;
    for (const std::string& name : page.GetNames()) {
        // The hook is told "moving" once, just before the first name under image/ (6 characters)
        // is moved; a page without pictures never triggers it.
        if (!imagesBegun && name.compare(0, 6, "image/") == 0) {
            imagesBegun = true;
            if (hook)
                hook("moving");
        }
        // Each rename replaces a file of the same name in one step. On failure the joined list
        // stays in place and still names the files of both pages.
        if (std::rename((building / name).c_str(), (target / name).c_str()) != 0)
            return Result::Failure(
                Format("cannot move %s into %s: %s", name.c_str(), target.c_str(), Describe(errno).c_str()));
    }
    if (Result listed = PutManifest(building, target, page); !listed)
        return listed;
    for (const std::string& name : earlier.GetNames()) {
        if (!page.Has(name))
            RemoveIfRegular(target / name);
    }
    // The page's files have moved out by now, so this clears the lists, the image folder and the
    // building folder itself.
    RemovePageFiles(building, page);
    return Result::Ok();
}

} // namespace

// Returns "" when the folder holds nothing but its list and regular files the manifest names,
// otherwise the first other entry, such as "notes.txt" or "image/x.png". A listed name that is a
// link or a folder counts as foreign too. A folder that cannot be read, or does not exist, yields
// its own name, so a failed listing never passes for a clear one.
std::string FindForeignFile(const fs::path& folder, const PageManifest& manifest)
{
    bool listed = false;
    for (const std::string& name : SortedNames(folder, listed)) {
        if (name == PageManifest::kFileName && IsRegular(folder / name))
            continue;
        if (name == "image" && IsRealFolder(folder / name)) {
            bool imagesListed = false;
            for (const std::string& picture : SortedNames(folder / name, imagesListed)) {
                if (!IsRegular(folder / name / picture) || !manifest.Has("image/" + picture))
                    return "image/" + picture;
            }
            if (!imagesListed)
                return name;
            continue;
        }
        if (!IsRegular(folder / name) || !manifest.Has(name))
            return name;
    }
    return listed ? std::string() : folder.filename().string();
}

// Failures are silent, and a file the manifest does not name keeps its folder in place. The list
// goes after the files it names: a run stopped before that leaves a list by which RemoveLeftCopies
// can finish the work.
void RemovePageFiles(const fs::path& folder, const PageManifest& manifest)
{
    for (const std::string& name : manifest.GetNames())
        RemoveIfRegular(folder / name);
    RemoveIfEmptyFolder(folder / "image");
    RemoveIfRegular(folder / kNextManifest);
    RemoveIfRegular(folder / PageManifest::kFileName);
    RemoveIfEmptyFolder(folder);
}

// On success the caller owns the descriptor in lock and must keep it open while building, since
// closing it releases the lock. On failure lock is -1 and made may hold a name that was only
// tried.
Result MakeBuildingFolder(const fs::path& target, fs::path& made, int& lock)
{
    lock = -1;
    std::random_device random;
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string suffix;
        for (std::size_t i = 0; i < kSuffixLength; ++i)
            suffix += kLetters[random() % 36];
        made = target.parent_path() / (BuildingPrefix(target) + suffix);
        // mkdir itself tests whether the name is free, so two runs cannot both get the same
        // folder; a taken name leads to a new suffix.
        if (mkdir(made.c_str(), 0777) != 0) {
            if (errno == EEXIST)
                continue;
            return Result::Failure(Format("cannot make %s: %s", made.c_str(), Describe(errno).c_str()));
        }
        lock = OpenFolder(made);
        if (lock < 0 || flock(lock, LOCK_EX) != 0) {
            // Saved at once because close and rmdir may change errno.
            const int cause = errno;
            if (lock >= 0)
                close(lock);
            lock = -1;
            rmdir(made.c_str());
            return Result::Failure(Format("cannot use %s: %s", made.c_str(), Describe(cause).c_str()));
        }
        return Result::Ok();
    }
    return Result::Failure("cannot make a folder beside " + target.string());
}

// Leaves a copy alone unless it has a building name, is a real folder of the same user, is not
// locked and has a readable list.
void RemoveLeftCopies(const fs::path& target)
{
    const fs::path parent = target.parent_path();
    const std::string prefix = BuildingPrefix(target);
    bool listed = false;
    for (const std::string& name : SortedNames(parent, listed)) {
        if (!IsBuildingName(name, prefix))
            continue;
        const fs::path copy = parent / name;
        struct stat status {};
        if (lstat(copy.c_str(), &status) != 0 || !S_ISDIR(status.st_mode) || status.st_uid != geteuid())
            continue;
        const int fd = OpenFolder(copy);
        if (fd < 0)
            continue;
        // A run still building there holds the lock.
        PageManifest manifest;
        // LOCK_NB skips a locked copy instead of waiting for it, and the list is read only once
        // the lock is held.
        if (flock(fd, LOCK_EX | LOCK_NB) == 0 && PageManifest::Read(copy, manifest))
            RemovePageFiles(copy, manifest);
        close(fd);
    }
}

Result SwapIn(const fs::path& building, const fs::path& target, const PageManifest& earlier, const PageManifest& page,
              Swap way, const StepHook& hook)
{
    std::error_code code;
    // The link itself is examined, so a link pointing nowhere still counts as an existing target.
    if (!fs::exists(fs::symlink_status(target, code))) {
        if (std::rename(building.c_str(), target.c_str()) != 0)
            return Result::Failure(Format("cannot move the page to %s: %s", target.c_str(), Describe(errno).c_str()));
        return Result::Ok();
    }
    if (hook)
        hook("swap");
#ifdef RENAME_EXCHANGE
    if (way == Swap::Exchange) {
        // Both names change over in one step, so the target is never missing or half filled.
        if (renameat2(AT_FDCWD, building.c_str(), AT_FDCWD, target.c_str(), RENAME_EXCHANGE) == 0) {
            // The earlier page now lies where the new one was built.
            if (hook)
                hook("swapped");
            RemovePageFiles(building, earlier);
            return Result::Ok();
        }
        // These three errors mean that the exchange is not supported here, and MoveIn takes over.
        // Another one, such as EACCES, is reported with both folders where they were.
        if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP)
            return Result::Failure(Format("cannot move the page to %s: %s", target.c_str(), Describe(errno).c_str()));
    }
#endif
    return MoveIn(building, target, earlier, page, hook);
}

} // namespace PageFolder
