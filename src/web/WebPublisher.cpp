/*
 * Writes a presentation's web page into a hidden folder beside the target and renames it into
 * place when it is complete. Publish checks the target, has WriteFiles and WritePictures fill the
 * new folder, and lets SwapIn exchange the two. Until that exchange the earlier page stays where
 * it was, and WritePictures draws on it for pictures that have not changed. Each step hands back a
 * Result, and the first failure ends the run and removes the unfinished folder.
 */
#include "web/WebPublisher.h"

#include "base/Format.h"
#include "base/SaveFile.h"
#include "model/SlidewrightDoc.h"
#include "script/PathText.h"
#include "script/PictureList.h"
#include "script/ScriptDocument.h"
#include "script/ScriptWriter.h"
#include "web/WebPage.h"

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <system_error>
#include <unordered_map>

namespace fs = std::filesystem;

namespace {

// What every page this publisher writes carries, so that an earlier page is
// told from a folder of other files, which is never replaced.
constexpr const char* kGeneratorMark = "<meta name=\"generator\" content=\"Slidewright\">";

std::string Describe(const std::error_code& code)
{
    return code.message();
}

Result WriteText(const fs::path& path, std::string_view text)
{
    // Commit is reached only after both Open and Write succeeded; an earlier failure goes back to
    // the caller as it is.
    SaveFile file(path.string());
    if (Result opened = file.Open(); !opened)
        return opened;
    if (Result written = file.Write(text); !written)
        return written;
    return file.Commit();
}

// A new folder beside target named .NAME.tag-XXXXXX.
Result MakeSideFolder(const fs::path& target, const char* tag, fs::path& made)
{
    std::random_device random;
    static const char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string suffix;
        for (int i = 0; i < 6; ++i)
            suffix += kLetters[random() % 36];
        // The folder shares the target's parent, so the later renames stay within one directory.
        // For target /srv/show and tag "new" a name could be /srv/.show.new-k3x9qa.
        made = target.parent_path() / ("." + target.filename().string() + "." + tag + "-" + suffix);
        std::error_code code;
        // When the name is already taken, create_directory returns false without an error, and the
        // loop tries another suffix. A real error, such as a parent that cannot be written, ends
        // the search at once.
        if (fs::create_directory(made, code))
            return Result::Ok();
        if (code)
            return Result::Failure(Format("cannot make %s: %s", made.string().c_str(), Describe(code).c_str()));
    }
    return Result::Failure("cannot make a folder beside " + target.string());
}

bool IsEarlierPage(const fs::path& folder)
{
    std::ifstream in(folder / "index.html", std::ios::binary);
    std::string head(4096, '\0');
    in.read(head.data(), static_cast<std::streamsize>(head.size()));
    // Only the first 4096 bytes are searched for the mark. If index.html is missing or shorter,
    // gcount cuts the buffer to what was read, down to nothing, and an empty head holds no mark.
    head.resize(static_cast<std::size_t>(in.gcount()));
    return head.find(kGeneratorMark) != std::string::npos;
}

// Whether the target may be replaced: absent, an empty folder, or a page
// written here before.
Result CheckTarget(const fs::path& target)
{
    std::error_code code;
    // The status is that of the name itself, not of what a link points to. A symbolic link, even
    // one to a folder, therefore fails the folder test below and is refused.
    const fs::file_status status = fs::symlink_status(target, code);
    if (!fs::exists(status))
        return Result::Ok();
    if (!fs::is_directory(status))
        return Result::Failure("'" + target.string() + "' is not a folder");
    if (fs::is_empty(target, code) || IsEarlierPage(target))
        return Result::Ok();
    return Result::Failure("'" + target.string() + "' holds files that are no web page published by Slidewright");
}

// The earlier copy can stand for the source: the same size and time.
bool IsSameCopy(const fs::path& source, const fs::path& copy)
{
    std::error_code code;
    const auto sourceSize = fs::file_size(source, code);
    if (code)
        return false;
    // Without an earlier page this call fails, and the picture counts as changed. Every error here
    // has that effect, so doubt leads to a fresh copy.
    const auto copySize = fs::file_size(copy, code);
    if (code || copySize != sourceSize)
        return false;
    const auto sourceTime = fs::last_write_time(source, code);
    if (code)
        return false;
    const auto copyTime = fs::last_write_time(copy, code);
    return !code && copyTime == sourceTime;
}

// The earlier copy into the new page: a second link to the same file where
// the file system allows, otherwise a copy of the copy.
bool TakeOver(const fs::path& earlier, const fs::path& copy)
{
    std::error_code code;
    // The link shares the earlier file's data and time, so the next run can recognise it again.
    // Removing the earlier page later drops only its own name for the file.
    fs::create_hard_link(earlier, copy, code);
    if (!code)
        return true;
    return fs::copy_file(earlier, copy, code) && !code;
}

// Swaps the finished page in: the earlier one aside, the new one in its
// place, the earlier one removed; put back when the new one cannot move.
Result SwapIn(const fs::path& building, const fs::path& target)
{
    std::error_code code;
    if (!fs::exists(fs::symlink_status(target, code))) {
        fs::rename(building, target, code);
        return code ? Result::Failure("cannot move the page to " + target.string() + ": " + Describe(code))
                    : Result::Ok();
    }
    fs::path aside;
    if (Result made = MakeSideFolder(target, "old", aside); !made)
        return made;
    // MakeSideFolder served to find a free name. The empty folder goes, so that the earlier page
    // can be renamed to it.
    fs::remove(aside, code);
    fs::rename(target, aside, code);
    if (code)
        return Result::Failure("cannot move the earlier page aside: " + Describe(code));
    fs::rename(building, target, code);
    if (code) {
        std::error_code ignored;
        // The way back has its own error code, so that the message below still tells why the new
        // page could not move.
        fs::rename(aside, target, ignored);
        return Result::Failure("cannot move the page to " + target.string() + ": " + Describe(code));
    }
    // The new page is in place by now, so trouble with removing the old one does not make the
    // publishing fail.
    fs::remove_all(aside, code);
    return Result::Ok();
}

std::string GetProjectName(const std::string& documentPath)
{
    const std::string name = RemoveExtension(GetPathFileName(documentPath));
    // The name becomes that of the script file, so a path that leaves no usable one gives
    // "script", and with it script.rp.
    if (name.empty() || name == "." || name == "..")
        return "script";
    return name;
}

} // namespace

// The settings are copied but the document is held by reference, so it must outlive the publisher.
// The script name is fixed here and does not follow a later change of the document's path.
WebPublisher::WebPublisher(const CSlidewrightDoc& document, const ScriptSettings& settings)
    : m_document(document), m_settings(settings), m_scriptName(GetProjectName(document.GetPathName()) + ".rp")
{
}

Result WebPublisher::Publish(const std::string& folder)
{
    m_copied = 0;
    m_kept = 0;
    std::error_code code;
    const fs::path target = fs::absolute(folder, code).lexically_normal();
    // The side folders are named after the last part of the target, so a path without one, such as
    // "/", is refused.
    if (code || target.filename().empty())
        return Result::Failure("'" + folder + "' is no folder path");
    // Only the parent has to exist. The target itself comes into being when the finished folder is
    // renamed to it.
    if (!fs::is_directory(target.parent_path(), code))
        return Result::Failure("the folder of '" + folder + "' does not exist");
    if (Result allowed = CheckTarget(target); !allowed)
        return allowed;
    fs::path building;
    if (Result made = MakeSideFolder(target, "new", building); !made)
        return made;
    // The target is passed as the earlier page because it still stands there until SwapIn runs.
    Result written = WriteFiles(building.string(), target.string());
    if (written)
        written = SwapIn(building, target);
    if (!written)
        fs::remove_all(building, code);
    return written;
}

Result WebPublisher::WriteFiles(const std::string& building, const std::string& earlier)
{
    const fs::path root(building);
    std::ostringstream script;
    WriteScript(script, m_document.GetRows(), MakeScriptDocument(m_document), CollectPictures(m_document.GetRows()),
                m_scriptName, PublishMode::Remote, m_settings);
    const std::string title = GetWebPageTitle(MakeScriptDocument(m_document), m_scriptName);
    // The script is written once into the stream, so the .rp file and the text embedded in
    // index.html come from the same string.
    for (const auto& [name, text] : {std::pair<std::string, std::string>{m_scriptName, script.str()},
                                     {"index.html", MakeWebPage(script.str(), title)},
                                     {"realpix.js", std::string(GetWebPlayer())}}) {
        if (Result saved = WriteText(root / name, text); !saved)
            return saved;
    }
    return WritePictures(building, earlier);
}

Result WebPublisher::WritePictures(const std::string& building, const std::string& earlier)
{
    const fs::path images = fs::path(building) / "image";
    std::error_code code;
    fs::create_directory(images, code);
    if (code)
        return Result::Failure("cannot make " + images.string() + ": " + Describe(code));
    // The remote script names each picture image/NAME by its file name alone.
    std::unordered_map<std::string, std::string> sources;
    const PictureList pictures = CollectPictures(m_document.GetRows());
    for (const std::string& path : pictures.GetPaths()) {
        if (path.empty())
            continue;
        const std::string name = GetPathFileName(path);
        // The map ties each file name to the first path that used it. The same path again is
        // skipped, but a/sun.jpg followed by b/sun.jpg would both become image/sun.jpg, so that
        // stops the publishing.
        const auto [known, added] = sources.emplace(name, path);
        if (!added) {
            if (known->second == path)
                continue;
            return Result::Failure("pictures " + known->second + " and " + path + " have the same file name");
        }
        const fs::path copy = images / name;
        const fs::path before = fs::path(earlier) / "image" / name;
        // If taking over fails, control falls through to copying the source, so the earlier page
        // can save work but its loss does no harm.
        if (IsSameCopy(path, before) && TakeOver(before, copy)) {
            ++m_kept;
            continue;
        }
        if (!fs::copy_file(path, copy, code) || code)
            return Result::Failure("cannot copy picture " + path + ": " + Describe(code));
        // The copy keeps the source's time, by which the next run knows it.
        fs::last_write_time(copy, fs::last_write_time(path, code), code);
        ++m_copied;
    }
    return Result::Ok();
}
