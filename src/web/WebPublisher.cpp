#include "web/WebPublisher.h"

#include "base/SaveFile.h"
#include "model/SlidewrightDoc.h"
#include "script/PathText.h"
#include "script/PictureList.h"
#include "script/PictureRecords.h"
#include "script/ScriptDocument.h"
#include "script/ScriptWriter.h"
#include "web/WebPage.h"

#include <filesystem>
#include <sstream>
#include <system_error>
#include <unordered_map>

#include <unistd.h>

namespace fs = std::filesystem;

namespace {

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

std::string GetProjectName(const std::string& documentPath)
{
    const std::string name = RemoveExtension(GetPathFileName(documentPath));
    // The name becomes that of the script file, so a path that leaves no usable one gives
    // "script", and with it script.rp.
    if (name.empty() || name == "." || name == "..")
        return "script";
    return name;
}

// Closes the building folder's lock when the run ends, however it ends.
struct LockCloser {
    int fd;
    ~LockCloser()
    {
        if (fd >= 0)
            close(fd);
    }
};

} // namespace

WebPublisher::WebPublisher(const CSlidewrightDoc& document, const ScriptSettings& settings)
    : WebPublisher(document.GetRows(), MakeScriptDocument(document), settings)
{
}

WebPublisher::WebPublisher(const RecordRows& rows, ScriptDocument document, const ScriptSettings& settings)
    : m_rows(rows), m_document(std::move(document)), m_settings(settings),
      m_scriptName(GetProjectName(m_document.pathName) + ".rp")
{
}

void WebPublisher::Step(std::string_view step) const
{
    if (m_hook)
        m_hook(step);
}

// Whether the target may be replaced: absent, an empty folder, or a page
// whose list names everything in it; earlier gets that list.
Result WebPublisher::CheckTarget(const std::string& folder, const fs::path& target, PageManifest& earlier) const
{
    earlier = PageManifest();
    std::error_code code;
    const fs::file_status status = fs::symlink_status(target, code);
    if (!fs::exists(status))
        return Result::Ok();
    if (!fs::is_directory(status))
        return Result::Failure("'" + folder + "' is not a folder");
    PageManifest::Read(target, earlier);
    const std::string foreign = PageFolder::FindForeignFile(target, earlier);
    if (foreign.empty())
        return Result::Ok();
    return Result::Failure(folder + " holds files this page did not write (" + foreign +
                           "); choose an empty folder or the page's own");
}

// The pictures to copy, each once under its file name; a file that is no
// picture is left out and named in the refusals.
Result WebPublisher::PlanPictures(std::vector<Picture>& pictures)
{
    // The remote script names each picture image/NAME by its file name alone.
    std::unordered_map<std::string, std::string> sources;
    const PictureList list = CollectPictures(m_rows);
    for (const std::string& path : list.GetPaths()) {
        if (path.empty())
            continue;
        const std::string name = GetPathFileName(path);
        const auto [known, added] = sources.emplace(name, path);
        if (!added) {
            if (known->second == path)
                continue;
            return Result::Failure("pictures " + known->second + " and " + path + " have the same file name");
        }
        // A missing file fails the copy, and the run with it.
        std::error_code code;
        const bool present = fs::exists(fs::status(path, code));
        if (Result picture = CheckPublishedPicture(path); present && !picture) {
            m_refused.push_back(picture.GetMessage());
            continue;
        }
        pictures.push_back({path, name});
    }
    return Result::Ok();
}

Result WebPublisher::Publish(const std::string& folder)
{
    m_copied = 0;
    m_kept = 0;
    m_refused.clear();
    std::error_code code;
    const fs::path target = fs::absolute(folder, code).lexically_normal();
    if (code || target.filename().empty())
        return Result::Failure("'" + folder + "' is no folder path");
    if (!fs::is_directory(target.parent_path(), code))
        return Result::Failure("the folder of '" + folder + "' does not exist");
    PageManifest earlier;
    if (Result allowed = CheckTarget(folder, target, earlier); !allowed)
        return allowed;
    PageFolder::RemoveLeftCopies(target);
    std::vector<Picture> pictures;
    if (Result planned = PlanPictures(pictures); !planned)
        return planned;

    PageManifest page;
    for (const char* name : {m_scriptName.c_str(), "index.html", "realpix.js"})
        page.Add(name);
    for (const Picture& picture : pictures)
        page.Add("image/" + picture.name);
    fs::path building;
    int lock = -1;
    if (Result made = PageFolder::MakeBuildingFolder(target, building, lock); !made)
        return made;
    const LockCloser closer{lock};
    // Listed before anything is written, so that whatever stops this run,
    // the next one knows every file here as the page's own.
    Result written = WriteNewFile((building / PageManifest::kFileName).string(), page.ToText());
    if (written)
        written = Build(building, target, pictures);
    if (written && Stopped())
        written = Result::Failure("interrupted; " + folder + " was left as it was");
    // What was in the folder may have changed while the page was built.
    if (written)
        written = CheckTarget(folder, target, earlier);
    if (written)
        written = PageFolder::SwapIn(building, target, earlier, page, m_swap, m_hook);
    if (!written)
        PageFolder::RemovePageFiles(building, page);
    return written;
}

Result WebPublisher::Build(const fs::path& building, const fs::path& target, const std::vector<Picture>& pictures)
{
    Step("building");
    std::ostringstream script;
    WriteScript(script, m_rows, m_document, CollectPictures(m_rows), m_scriptName, PublishMode::Remote, m_settings);
    const std::string title = GetWebPageTitle(m_document, m_scriptName);
    for (const auto& [name, text] : {std::pair<std::string, std::string>{m_scriptName, script.str()},
                                     {"index.html", MakeWebPage(script.str(), title)},
                                     {"realpix.js", std::string(GetWebPlayer())}}) {
        if (Stopped())
            return Result::Ok();
        if (Result saved = WriteNewFile((building / name).string(), text); !saved)
            return saved;
    }
    return WritePictures(building, target, pictures);
}

Result WebPublisher::WritePictures(const fs::path& building, const fs::path& earlier,
                                   const std::vector<Picture>& pictures)
{
    const fs::path images = building / "image";
    std::error_code code;
    fs::create_directory(images, code);
    if (code)
        return Result::Failure("cannot make " + images.string() + ": " + code.message());
    for (const Picture& picture : pictures) {
        if (Stopped())
            return Result::Ok();
        const fs::path copy = images / picture.name;
        const fs::path before = earlier / "image" / picture.name;
        if (IsSameCopy(picture.path, before) && TakeOver(before, copy)) {
            ++m_kept;
            continue;
        }
        if (!fs::copy_file(picture.path, copy, code) || code)
            return Result::Failure("cannot copy picture " + picture.path + ": " + code.message());
        // The copy keeps the source's time, by which the next run knows it.
        fs::last_write_time(copy, fs::last_write_time(picture.path, code), code);
        ++m_copied;
    }
    return Result::Ok();
}
