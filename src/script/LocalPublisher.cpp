#include "script/LocalPublisher.h"

#include "base/UserPrompt.h"
#include "script/Metafile.h"
#include "script/PathText.h"
#include "script/PictureList.h"
#include "script/PublishingDocument.h"
#include "script/ScriptWriter.h"
#include "base/TempFile.h"

#include <filesystem>
#include <fstream>
#include <system_error>

namespace fs = std::filesystem;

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
    return scriptPath.substr(0, scriptPath.size() < 3 ? 0 : scriptPath.size() - 3) + ".bak";
}

bool LocalPublisher::Publish(const std::string& chosenPath)
{
    m_wroteScript = false;
    // The questions come before anything changes, so a No leaves no trace.
    const PictureList pictures = CollectPictures(m_document.GetRows());
    if (!ConfirmPictures(pictures))
        return false;

    if (chosenPath != m_document.GetPublishedScript())
        m_document.SetPublishedScript(chosenPath);
    std::error_code error;
    const bool existed = fs::exists(chosenPath, error);
    const std::string tempPath = CreateUniqueTempFile(fs::path(chosenPath).parent_path().string(), "RP");

    if (!tempPath.empty()) {
        // A script that could not be written whole never replaces the earlier one.
        if (WriteScriptFile(tempPath, pictures, chosenPath))
            m_wroteScript = ReplaceWithBackup(tempPath, chosenPath, existed);
        else
            fs::remove(tempPath, error);
    }
    if (m_settings.genRAM)
        WriteMetafileFor(chosenPath);
    return true;
}

bool LocalPublisher::ConfirmPictures(const PictureList& pictures)
{
    const std::string missing = FindInaccessiblePicture(pictures);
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

bool LocalPublisher::WriteScriptFile(const std::string& tempPath, const PictureList& pictures,
                                     const std::string& chosenPath)
{
    // A failed write is not reported to the user; the caller learns it from WroteScript().
    std::ofstream out(tempPath, std::ios::binary | std::ios::trunc);
    const ScriptDocument document = m_document.GetScriptDocument();
    m_counts = WriteScript(out, m_document.GetRows(), document, pictures, GetPathFileName(chosenPath),
                           PublishMode::Local, m_settings);
    out.close();
    return !out.fail();
}

bool LocalPublisher::ReplaceWithBackup(const std::string& tempPath, const std::string& chosenPath, bool existed)
{
    std::error_code error;
    if (existed) {
        const std::string backup = GetBackupPath(chosenPath);
        fs::remove(backup, error);
        fs::rename(chosenPath, backup, error);
    }
    // When this fails the script stays under its temporary name and the
    // earlier one is already the backup: nothing is lost.
    fs::rename(tempPath, chosenPath, error);
    return !error;
}

void LocalPublisher::WriteMetafileFor(const std::string& chosenPath)
{
    const ScriptDocument document = m_document.GetScriptDocument();
    const std::string path = GetMetafilePath(m_document.GetPublishedScript(), document.pathName);
    if (!path.empty())
        SaveMetafile(path, document.pathName, chosenPath, PublishMode::Local);
}
