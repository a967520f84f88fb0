#include "publish/RemotePublisher.h"

#include "base/PercentEncoding.h"
#include "base/Profile.h"
#include "base/SaveFile.h"
#include "base/TempFile.h"
#include "base/UserPrompt.h"
#include "internal/DavTransfer.h"
#include "internal/FtpTransfer.h"
#include "model/RecordKind.h"
#include "model/RecordRows.h"
#include "publish/RememberedPasswords.h"
#include "publish/RemoteDocument.h"
#include "publish/RemoteSettings.h"
#include "script/LocalPublisher.h"
#include "script/Metafile.h"
#include "script/PathText.h"
#include "script/PictureList.h"
#include "script/ScriptWriter.h"
#include "web/WebPage.h"

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <unordered_map>

namespace fs = std::filesystem;

CRemotePublisher::CRemotePublisher(RemoteDocument& document, Profile& profile, UserPrompt& prompt,
                                   PublishFeedback& feedback, RememberedPasswords& passwords)
    : m_document(document), m_profile(profile), m_prompt(prompt), m_feedback(feedback), m_passwords(passwords),
      m_settings(LoadScriptSettings(profile))
{
}

CRemotePublisher::~CRemotePublisher()
{
    RemoveTemporaryFiles();
}

std::string CRemotePublisher::GetProjectName(const std::string& title)
{
    // A title that is all extension (".rps") leaves no name, and "." or ".."
    // would name the folder itself or its parent: the tree would land in
    // the wrong place. Those take the name of an untitled one.
    const std::string name = RemoveExtension(title);
    if (name.empty() || name == "." || name == "..")
        return "script";
    return name;
}

bool CRemotePublisher::Prepare()
{
    const PictureList pictures = CollectPictures(m_document.GetRows());
    const std::string missing = FindInaccessiblePicture(pictures);
    // Asked before m_data is reset, so a "No" leaves whatever an earlier Prepare put there.
    if (!missing.empty() && !m_prompt.AskYesNo("The image source file\n'" + missing +
                                               "'\nisn't accessible.\n\nDo you still want to continue?\n"))
        return false;
    m_data = RemotePublishData{};
    m_data.projectName = GetProjectName(m_document.GetFileTitle());
    m_data.pictures = pictures.GetPaths();
    // Runs parallel to the paths: entry i of both lists belongs to the same picture, and
    // WriteTemporaryScript indexes both with one counter.
    m_data.times = pictures.GetTransferTimes();
    std::error_code error;
    m_data.scriptPath = CreateUniqueTempFile(fs::temp_directory_path(error).string(), "~SS");
    if (!m_data.scriptPath.empty())
        WriteTemporaryScript();
    // The path is tested again because WriteTemporaryScript clears it when the write fails. The
    // pages must come after the script, since they embed the m_scriptText it sets.
    if (!m_data.scriptPath.empty() && LoadRemoteSettings(m_profile).web != 0)
        WritePageFiles(fs::path(m_data.scriptPath).parent_path().string());
    return true;
}

void CRemotePublisher::WritePageFiles(const std::string& folder)
{
    // Both go on every run: they are small, and the page embeds the script
    // that goes with them. A file that cannot be written is left out, and
    // the folder then plays from the script alone.
    const std::string title = GetWebPageTitle(m_document.GetScriptDocument(), m_data.projectName + ".rp");
    const std::string page = MakeWebPage(m_scriptText, title);
    const std::string_view player = GetWebPlayer();
    // The views point into page and player without copying, so page has to outlive the loop. The
    // paths are empty here and filled in on a copy.
    const std::pair<RemoteFile, std::string_view> files[] = {
        {{"", "index.html", "text/html"}, page},
        {{"", "realpix.js", "text/javascript"}, player},
    };
    for (const auto& [file, text] : files) {
        RemoteFile written = file;
        written.path = CreateUniqueTempFile(folder, "~SS");
        if (written.path.empty())
            continue;
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
        if (WriteFileReplacing(written.path, {bytes, text.size()})) {
            m_data.pageFiles.push_back(written);
        } else {
            // The file never reached m_data.pageFiles, so RemoveTemporaryFiles would not find it
            // later.
            std::error_code error;
            fs::remove(written.path, error);
        }
    }
}

void CRemotePublisher::RemoveTemporaryFiles()
{
    // Not looked at, so one file that cannot be removed does not keep the others from being tried.
    // Clearing the paths makes a second call do nothing.
    std::error_code error;
    if (!m_data.scriptPath.empty())
        fs::remove(m_data.scriptPath, error);
    m_data.scriptPath.clear();
    for (const RemoteFile& file : m_data.pageFiles)
        fs::remove(file.path, error);
    m_data.pageFiles.clear();
}

void CRemotePublisher::WriteTemporaryScript()
{
    // The writer's report is not shown; a script that cannot be written
    // leaves no file to send, which the transfer reports.
    PictureList pictures;
    for (std::size_t i = 0; i < m_data.pictures.size(); ++i)
        pictures.Add(m_data.pictures[i], m_data.times[i]);
    std::ostringstream out;
    WriteScript(out, m_document.GetRows(), m_document.GetScriptDocument(), pictures, m_data.projectName + ".rp",
                PublishMode::Remote, m_settings);
    // Kept as a member because the text is needed after the temporary file is gone:
    // SaveScriptToPublishedPath writes it again from here.
    m_scriptText = out.str();
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(m_scriptText.data());
    if (!WriteFileReplacing(m_data.scriptPath, {bytes, m_scriptText.size()})) {
        std::error_code error;
        fs::remove(m_data.scriptPath, error);
        m_data.scriptPath.clear();
    }
}

bool CRemotePublisher::OnOK(const RemoteFields& fields)
{
    return EndRun(Transfer(BeginRun(fields), m_feedback, m_cancel));
}

RemoteRunOrder CRemotePublisher::BeginRun(const RemoteFields& fields)
{
    RemoteRunOrder order;
    order.fields = fields;
    order.fields.method = NormalizeMethod(fields.method);
    SaveRemoteFields(m_profile, order.fields);
    m_lastFields = order.fields;
    m_pageSent = !m_data.pageFiles.empty();
    m_cancelled = false;
    const RemoteSettings settings = LoadRemoteSettings(m_profile);
    order.data = m_data;
    order.limits = m_limits;
    order.passive = settings.passive != 0;
    order.connections = settings.connections;
    return order;
}

RemoteRunOutcome CRemotePublisher::Transfer(RemoteRunOrder order, PublishFeedback& feedback, const CancelFlag* cancel)
{
    RemoteRunOutcome outcome;
    outcome.data = std::move(order.data);
    RemoteRun run{outcome.data,  order.fields,     outcome.errors,    feedback, order.limits,
                  order.passive, outcome.loggedIn, order.connections, cancel};
    outcome.ok = order.fields.method == kFtpMethod ? CFtpTransfer(run).Run() : CDavTransfer(run).Run();
    outcome.cancelled = !outcome.ok && run.Cancelled();
    return outcome;
}

bool CRemotePublisher::EndRun(RemoteRunOutcome outcome)
{
    m_data = std::move(outcome.data);
    if (outcome.loggedIn)
        m_passwords.Remember(m_lastFields.method, m_lastFields.server, m_lastFields.user, m_lastFields.password);
    m_cancelled = outcome.cancelled;
    for (const std::string& error : outcome.errors)
        m_prompt.ShowError(error);
    return outcome.ok;
}

std::string CRemotePublisher::GetPageAddress() const
{
    const std::string folder = CDavTransfer::GetBaseUrl(m_lastFields.server, m_lastFields.directory) +
                               EncodePathSegment(m_data.projectName) + "/";
    return folder + (!m_pageSent ? EncodePathSegment(m_data.projectName + ".rp") : "index.html");
}

void CRemotePublisher::Finish(bool dialogOk)
{
    // Done whether or not the dialog ended with OK, as this also removes the temporary files.
    m_finishResult = SaveScriptToPublishedPath();
    if (!dialogOk)
        return;
    // Does not depend on the local save: pictures that arrived are on the server even if that save
    // failed. The metafile below does depend on it.
    KeepSentStamps();
    if (m_settings.genRAM && m_finishResult)
        m_finishResult = WriteRemoteMetafile();
}

void CRemotePublisher::KeepSentStamps()
{
    if (!m_data.timesChanged)
        return;
    WriteStampsBack(m_data, m_document.GetEditableRows());
    m_document.SetModified();
}

Result CRemotePublisher::SaveScriptToPublishedPath()
{
    const std::string published = m_document.GetPublishedScript();
    // Must be read before RemoveTemporaryFiles, which clears the path.
    const bool written = !m_data.scriptPath.empty();
    RemoveTemporaryFiles();
    // Having no script or nowhere to save it is not an error, so Finish goes on as after a good
    // save.
    if (!written || published.empty())
        return Result::Ok();
    // The earlier local script becomes the backup; without one it stays.
    return LocalPublisher::SaveScriptFile(published, m_scriptText, m_document.GetScriptDocument().pathName);
}

void CRemotePublisher::WriteStampsBack(const RemotePublishData& data, RecordRows& rows)
{
    // One pass over the rows: a presentation may hold many pictures.
    std::unordered_map<std::string, std::uint32_t> packedByPath;
    for (std::size_t i = 0; i < data.pictures.size() && i < data.times.size(); ++i) {
        // The rows keep 0 for "never sent"; the packed default stamp would
        // read back as a real time in 2000.
        packedByPath[data.pictures[i]] = IsDefaultStamp(data.times[i]) ? 0 : PackStamp(data.times[i]);
    }
    for (int row = 0; row < rows.GetRecordCount(); ++row) {
        if (!IsPictureKind(rows.GetRowKind(row)))
            continue;
        const auto found = packedByPath.find(rows.GetRowReference(row));
        // Rows that share a picture all get the same stamp; a row whose picture is not in the data
        // keeps its value.
        if (found != packedByPath.end())
            rows.SetRowValue(row, found->second);
    }
}

std::string CRemotePublisher::NormalizeDirectory(const std::string& directory)
{
    // Its segments, each between single slashes, as the WebDAV run's URLs
    // have them: "pub//rp" is "/pub/rp/".
    std::string normal = "/";
    std::size_t start = 0;
    while (start <= directory.size()) {
        // After the last slash find gives npos, which min turns into the size, so the next start
        // lies past the end and the loop stops. For "pub//rp" the segments are 0 to 3, an empty
        // one at 4, and 5 to 7; an empty directory gives just "/".
        const auto slash = std::min(directory.find('/', start), directory.size());
        if (slash > start)
            normal += directory.substr(start, slash - start) + "/";
        start = slash + 1;
    }
    return normal;
}

std::string CRemotePublisher::GetRemoteAddress(const Profile& profile, const std::string& name)
{
    // Each segment encoded as the uploads' URLs have it, so the address is
    // a URL ("Holiday%20%C3%BC%202026") that names the script uploaded.
    const std::string method = profile.GetProfileString(kSettingsSection, kTransferKey, kFtpMethod);
    const std::string server = profile.GetProfileString(method, kServerKey, "");
    const std::string directory = NormalizeDirectory(profile.GetProfileString(method, kDirKey, ""));
    return server + EncodePath(directory) + EncodePathSegment(name) + "/" + EncodePathSegment(name + ".rp");
}

Result CRemotePublisher::WriteRemoteMetafile()
{
    const ScriptDocument document = m_document.GetScriptDocument();
    const std::string path = GetMetafilePath(m_document.GetPublishedScript(), document.pathName);
    if (path.empty())
        return Result::Ok();
    // The project's name, which the script was sent under.
    return SaveMetafile(path, document.pathName, GetRemoteAddress(m_profile, m_data.projectName), PublishMode::Remote);
}
