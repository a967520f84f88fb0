#include "internal/DavTransfer.h"

#include "base/UserPrompt.h"
#include "publish/PictureTransfer.h"

CDavTransfer::CDavTransfer(RemoteRun& run) : m_run(run), m_feedback(run.feedback)
{
    m_dav.SetLimits(run.limits);
}

std::string CDavTransfer::GetBaseUrl(const std::string& server, const std::string& directory)
{
    return "http://" + server + "/" + directory + "/";
}

bool CDavTransfer::Fail(const std::string& message)
{
    m_feedback.End();
    m_run.prompt.ShowError(message);
    return false;
}

bool CDavTransfer::EnsureCollection(const std::string& parent, const std::string& name)
{
    const auto& f = m_run.fields;
    if (m_dav.IsCollection(parent + CDAV::EscapeSegment(name) + "/", f.user, f.password))
        return true;
    m_feedback.Progress("Creating directory " + Quoted(name));
    return m_dav.MakeCollection(parent, name, f.user, f.password);
}

bool CDavTransfer::SendScript(const std::string& projectUrl)
{
    // Sent under the script's own name straight from the temporary file:
    // renaming it in the shared temporary folder could replace a file there.
    const auto& f = m_run.fields;
    const std::string remoteName = m_run.data.projectName + ".rp";
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (m_dav.PutTextAs(projectUrl, m_run.data.scriptPath, remoteName, f.user, f.password, ""))
            return true;
    }
    return false;
}

bool CDavTransfer::Run()
{
    const auto& f = m_run.fields;
    const std::string& project = m_run.data.projectName;
    m_feedback.Progress("Opening HTTP connection");
    const std::string base = GetBaseUrl(f.server, f.directory);

    m_feedback.Progress("Checking DAV options for " + Quoted(base));
    if (!m_dav.CheckOptions(base, f.user, f.password, 2))
        return Fail("Sorry, cannot connect to DAV\nservices for the resource:\n\n" + base);

    if (!EnsureCollection(base, project))
        return Fail("Sorry, couldn't access the project\ndirectory " + Quoted(project) + " at:\n\n" + base);
    const std::string projectUrl = base + CDAV::EscapeSegment(project) + "/";

    m_feedback.Progress("Transferring script file " + Quoted(project + ".rp"));
    if (!SendScript(projectUrl))
        return Fail("Sorry, couldn't create the script file \n" + Quoted(project + ".rp") +
                    " at project directory:\n\n" + projectUrl);

    const std::string imageUrl = projectUrl + "image/";
    if (!EnsureCollection(projectUrl, "image"))
        return Fail("Sorry, couldn't access the image directory at:\n\n" + imageUrl);

    const int failed = PictureTransfer::Run(
        m_run.data,
        [&](const std::string& name) {
            return m_dav.IsResource(imageUrl + CDAV::EscapeSegment(name), f.user, f.password);
        },
        [&](const std::string& path, const std::string& name) {
            m_feedback.Progress("Transferring file " + Quoted(name));
            return m_dav.PutBinary(imageUrl, path, f.user, f.password, "");
        });
    if (failed > 0)
        return Fail("Sorry, failed to transfer image(s) to directory:\n\n" + imageUrl);
    m_feedback.End();
    return true;
}
