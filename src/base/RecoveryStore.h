#pragma once

#include "base/RecoveryInfo.h"
#include "base/Result.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// The folder of recovery copies: for each document with unsaved changes a
// copy NAME.rps (the document as saving writes it) and NAME.where (the
// RecoveryInfo: where it belongs). Each is written whole through a
// temporary file and a rename, so a copy on disk is always a complete one.
// The folder is the user's alone (0700); copies that cannot be read go into
// its "unreadable" folder and stay there.
class RecoveryStore {
public:
    static constexpr const char* kCopyExtension = ".rps";
    static constexpr const char* kInfoExtension = ".where";
    static constexpr const char* kUnreadableFolder = "unreadable";

    explicit RecoveryStore(std::string folder) : m_folder(std::move(folder)) {}
    // $XDG_STATE_HOME/slidewright/recovery, or ~/.local/state/slidewright/recovery.
    static std::string DefaultFolder();

    const std::string& Folder() const { return m_folder; }
    std::string CopyPath(const std::string& name) const;
    std::string InfoPath(const std::string& name) const;

    // A name no copy in the folder has: the title's stem and a random part,
    // so two documents called the same never share one.
    std::string NewName(std::string_view title) const;
    // Makes the folder (0700) where it is missing; refuses one that is a
    // link or no folder.
    Result Prepare() const;
    // The copy first, then where it belongs. Never writes onto the
    // document's own file.
    Result Write(const std::string& name, std::span<const std::uint8_t> document, const RecoveryInfo& info) const;
    void Remove(const std::string& name) const;

    struct Entry {
        std::string name;
        std::optional<RecoveryInfo> info; // none: the copy cannot be read
        std::string error;                // why, when there is no info
    };
    // The copies in the folder, oldest first; those without a readable
    // RecoveryInfo or without their copy come last, with the reason.
    std::vector<Entry> List() const;
    // Moves a copy that cannot be read (both its files, as far as present)
    // into the unreadable folder; the path it went to, or the failure.
    Result SetAside(const std::string& name, std::string& movedTo) const;
    // Removes the readable copies written before now - maxAgeSeconds; the
    // names removed.
    std::vector<std::string> DropOlderThan(std::int64_t now, std::int64_t maxAgeSeconds) const;

private:
    std::string m_folder;
};
