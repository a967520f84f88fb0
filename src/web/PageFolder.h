#pragma once

#include "base/Result.h"
#include "web/PageManifest.h"

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

// The web page's folder and the hidden copies beside it. A page is built in
// a new folder .FOLDER.new-XXXXXX beside FOLDER and swapped in whole; these
// functions never remove a file that no manifest of ours lists.
namespace PageFolder {

// Called at the named points of a run ("swap", "swapped", "moving"), so a
// test can stop the process exactly there.
using StepHook = std::function<void(std::string_view step)>;

// The first entry of folder, in name order, that the page did not write:
// anything but its manifest, the files it lists and the image folder holding
// only listed files ("notes.txt", "image/mine.png"); "" when there is none.
std::string FindForeignFile(const std::filesystem::path& folder, const PageManifest& manifest);

// Removes the files the manifest lists, then the manifest, and the image
// folder and the folder itself if nothing else is left in them.
void RemovePageFiles(const std::filesystem::path& folder, const PageManifest& manifest);

// Makes the new hidden folder a run builds in, .NAME.new-XXXXXX beside
// target, and holds a lock on it for as long as lock stays open, by which
// other runs know it is in use.
Result MakeBuildingFolder(const std::filesystem::path& target, std::filesystem::path& made, int& lock);

// Removes what runs into target that were killed left beside it: hidden
// folders named as MakeBuildingFolder names them, of this user, holding a
// manifest of ours and locked by no running run; only their listed files go.
void RemoveLeftCopies(const std::filesystem::path& target);

// How the finished page takes the folder's place.
enum class Swap {
    Exchange, // one exchange of the two folders where the system can; else as Move
    Move      // file by file into the existing folder, which stays in place
};

// Puts the page built in building (listed by page) in target's place; the
// earlier page there (listed by earlier, empty for an empty folder) is
// removed after. Target never goes missing: when it exists, it is exchanged
// in one step, or kept and filled file by file.
Result SwapIn(const std::filesystem::path& building, const std::filesystem::path& target, const PageManifest& earlier,
              const PageManifest& page, Swap way, const StepHook& hook);

} // namespace PageFolder
