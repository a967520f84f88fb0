#include "internal/FtpTransfer.h"

#include "base/UserPrompt.h"
#include "publish/PictureTransfer.h"

CFtpTransfer::CFtpTransfer(RemoteRun& run) : m_run(run), m_feedback(run.feedback) {}

bool CFtpTransfer::Run()
{
    const RemoteFields& f = m_run.fields;
    m_feedback.Progress("Opening FTP connection");
    CFtpConnection ftp({f.server, f.user, f.password, m_run.passive, m_run.limits});
    try {
        ftp.Connect();
        Transfer(ftp);
    } catch (const CFtpException& error) {
        m_feedback.End();
        ftp.Close();
        std::string text = error.what();
        text.erase(text.find_last_not_of(" \t\r\n") + 1);
        if (text.empty())
            text = "Unknown File Transfer Protocol error";
        if (text.size() > 1023)
            text.resize(1023);
        m_run.prompt.ShowError("FTP Error Message:\n" + Quoted(text));
        return false;
    }
    m_feedback.End();
    ftp.Close();
    return Finish();
}

void CFtpTransfer::Transfer(CFtpConnection& ftp)
{
    const std::string& directory = m_run.fields.directory;
    const std::string& project = m_run.data.projectName;
    if (!directory.empty()) {
        m_feedback.Progress("Setting directory " + Quoted(directory));
        if (!ftp.SetCurrentDirectory(directory))
            return;
    }
    m_directoryReached = true;
    if (!EnterProject(ftp))
        return;
    m_projectReached = true;
    m_feedback.Progress("Reached directory " + Quoted(directory));

    // A refused script is not reported; the pictures still go.
    m_feedback.Progress("Transferring script file " + Quoted(project + ".rp"));
    ftp.PutFile(m_run.data.scriptPath, project + ".rp");

    if (!EnterImage(ftp))
        return;
    m_imageReached = true;
    m_feedback.Progress("Reached subdirectory " + Quoted("image"));
    SendPictures(ftp);
}

bool CFtpTransfer::EnterProject(CFtpConnection& ftp)
{
    const std::string& project = m_run.data.projectName;
    if (ftp.SetCurrentDirectory(project))
        return true;
    if (ftp.FindFile(project)) {
        // A plain file takes the folder's name.
        m_feedback.Progress("Existing file " + Quoted(project));
        return false;
    }
    m_feedback.Progress("Creating directory " + Quoted(project));
    return ftp.CreateDirectory(project) && ftp.SetCurrentDirectory(project);
}

bool CFtpTransfer::EnterImage(CFtpConnection& ftp)
{
    if (ftp.SetCurrentDirectory("image"))
        return true;
    m_feedback.Progress("Creating directory " + Quoted("image"));
    ftp.CreateDirectory("image");
    return ftp.SetCurrentDirectory("image");
}

void CFtpTransfer::SendPictures(CFtpConnection& ftp)
{
    PictureTransfer::Run(
        m_run.data, [&](const std::string& name) { return CFtpConnection::IsSafeName(name) && ftp.FindFile(name); },
        [&](const std::string& path, const std::string& name) {
            // A line break in the name would end the command early and
            // start another of the name's choosing: never sent.
            if (!CFtpConnection::IsSafeName(name))
                return false;
            m_feedback.Progress("Transferring file " + Quoted(name));
            // A store the server cut short can leave a piece under the
            // name: only a store it accepted counts.
            const bool stored = ftp.PutFile(path, name);
            return ftp.FindFile(name) && stored;
        });
}

bool CFtpTransfer::Finish()
{
    if (m_directoryReached && m_run.rememberedPassword != nullptr)
        *m_run.rememberedPassword = SecretText(m_run.fields.password);
    if (m_directoryReached && m_projectReached && m_imageReached)
        return true;
    std::string kind;
    std::string path;
    if (!m_directoryReached) {
        path = m_run.fields.directory;
        m_run.feedback.FocusDirectoryField();
    } else if (!m_projectReached) {
        kind = "project ";
        path = m_run.data.projectName;
    } else {
        kind = "image ";
        path = m_run.data.projectName + "/image";
    }
    m_run.prompt.ShowError("Sorry, couldn't access  \nremote " + kind + "directory:\n\n" + Quoted(path));
    return false;
}
