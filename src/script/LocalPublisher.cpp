#include "script/LocalPublisher.h"

#include "base/Format.h"
#include "base/SaveFile.h"
#include "base/UserPrompt.h"
#include "script/Metafile.h"
#include "script/PathText.h"
#include "script/PictureList.h"
#include "script/PictureRecords.h"
#include "script/PublishingDocument.h"
#include "script/ScriptWriter.h"

#include <cctype>
#include <filesystem>
#include <sstream>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// The same file by name, or through a link or another spelling of its path.
bool IsSameFile(const std::string& first, const std::string& second)
{
    // An empty path names no file, so it matches nothing; a document without a path yet relies on
    // this.
    if (first.empty() || second.empty())
        return false;
    std::error_code error;
    if (fs::equivalent(first, second, error))
        return true;
    // fs::equivalent cannot match files that do not exist yet, so the spellings are compared as
    // well: "a/../show.rp" and "show.rp" become the same absolute path.
    return fs::absolute(first, error).lexically_normal() == fs::absolute(second, error).lexically_normal();
}

// Files that are there but are no pictures; a missing one was asked about.
std::vector<std::string> FindNonPictures(const PictureList& pictures)
{
    std::vector<std::string> found;
    for (const std::string& path : pictures.GetPaths()) {
        std::error_code error;
        if (path.empty() || !fs::exists(fs::status(path, error)))
            continue;
        if (Result picture = CheckPublishedPicture(path); !picture)
            found.push_back(picture.GetMessage());
    }
    return found;
}

} // namespace

LocalPublisher::LocalPublisher(PublishingDocument& document, UserPrompt& prompt, const ScriptSettings& settings)
    : m_document(document), m_prompt(prompt), m_settings(settings)
{
}

bool LocalPublisher::CanPublish(const std::string& pathName, int recordCount)
{
    return !pathName.empty() && recordCount > 0;
}

std::string LocalPublisher::GetInitialFolder(const std::string& publishedScript)
{
    return publishedScript.empty() ? std::string() : GetPathFolder(publishedScript);
}

std::string LocalPublisher::ProposeScriptName(const std::string& title)
{
    return title.empty() ? std::string("script") : RemoveExtension(title);
}

std::string LocalPublisher::GetBackupPath(const std::string& scriptPath)
{
    // Cutting three characters from any other name could leave its folder
    // ("site.www/a" would give "site.ww.bak"): such a name keeps all of it.
    const std::string name = GetPathFileName(scriptPath);
    if (name.size() >= 3 && name[name.size() - 3] == '.' &&
        std::tolower(static_cast<unsigned char>(name.end()[-2])) == 'r' &&
        std::tolower(static_cast<unsigned char>(name.back())) == 'p')
        return scriptPath.substr(0, scriptPath.size() - 3) + ".bak";
    return scriptPath + ".bak";
}

bool LocalPublisher::Publish(const std::string& chosenPath)
{
    m_wroteScript = false;
    m_result = Result::Failure("nothing was published");
    // The questions come before anything changes, so a No leaves no trace.
    const PictureList pictures = CollectPictures(m_document.GetRows());
    if (!ConfirmPictures(pictures))
        return false;
    m_warnings = FindNonPictures(pictures);
    // The document keeps its published path until a script is there.
    m_result = SaveScript(chosenPath, pictures);
    m_wroteScript = m_result.IsOk();
    if (!m_wroteScript)
        return true;
    if (chosenPath != m_document.GetPublishedScript())
        m_document.SetPublishedScript(chosenPath);
    if (m_settings.genRAM)
        m_result = WriteMetafileFor(chosenPath);
    return true;
}

bool LocalPublisher::ConfirmPictures(const PictureList& pictures)
{
    const std::string missing = FindInaccessiblePicture(pictures);
    // An empty string means no such picture was found. Each check names one picture, so at most
    // two questions are asked, and a No to the first skips the second.
    if (!missing.empty() && !m_prompt.AskYesNo("The image source file\n'" + missing +
                                               "'\nisn't accessible.\n\nDo you still want to continue?"))
        return false;
    const std::string unc = FindUncPicture(pictures);
    if (!unc.empty() &&
        !m_prompt.AskYesNo("The UNC file reference\n'" + unc +
                           "',\nisn't accessible to the RealOnePlayer.\n\nDo you still want to continue?"))
        return false;
    return true;
}

Result LocalPublisher::SaveScript(const std::string& chosenPath, const PictureList& pictures)
{
    const ScriptDocument document = m_document.GetScriptDocument();
    std::ostringstream text;
    // The counts are set before the save, so they describe this script even if saving it then
    // fails.
    m_counts = WriteScript(text, m_document.GetRows(), document, pictures, GetPathFileName(chosenPath),
                           PublishMode::Local, m_settings);
    return SaveScriptFile(chosenPath, text.str(), document.pathName);
}

Result LocalPublisher::SaveScriptFile(const std::string& scriptPath, const std::string& text,
                                      const std::string& documentPath)
{
    const std::string backup = GetBackupPath(scriptPath);
    // The backup counts too: with a document named show.bak, publishing to show.rp beside it would
    // put the earlier script over the document.
    if (IsSameFile(scriptPath, documentPath) || IsSameFile(backup, documentPath))
        return Result::Failure(Format("cannot write the script %s: it or its backup would replace the document itself",
                                      scriptPath.c_str()));
    // The earlier script becomes the backup; when that fails nothing is replaced.
    SaveFile file(scriptPath);
    if (Result opened = file.Open(); !opened)
        return opened;
    if (Result written = file.Write(text); !written)
        return written;
    return file.CommitKeepingBackup(backup);
}

Result LocalPublisher::WriteMetafileFor(const std::string& chosenPath)
{
    const ScriptDocument document = m_document.GetScriptDocument();
    const std::string path = GetMetafilePath(m_document.GetPublishedScript(), document.pathName);
    // Without a path there is nowhere to put a metafile, which counts as success.
    if (path.empty())
        return Result::Ok();
    // A document /a/show.x published to /b/show.ram gives the metafile path /b/show.ram, the very
    // script just written.
    if (IsSameFile(path, document.pathName) || IsSameFile(path, chosenPath))
        return Result::Failure(
            Format("cannot write the metafile %s: it would replace the document or the script", path.c_str()));
    return SaveMetafile(path, document.pathName, chosenPath, PublishMode::Local);
}
