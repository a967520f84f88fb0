/*
 * Publishes a project over a single FTP connection: Run() connects, Transfer() walks down to the
 * image folder, sends the pictures there and then the script and page files one level up, and
 * Finish() turns the outcome into the run's result. The steps depend on the server's current
 * directory, so their order matters. A refused step does not throw: it leaves one of the three
 * "reached" flags unset or adds a text to m_failures, and Finish() reads both. A CFtpException
 * takes the other way out, through ShowFtpError(), and bypasses Finish().
 */
#include "internal/FtpTransfer.h"

#include "internal/TransferReporter.h"
#include "publish/PictureTransfer.h"
#include "publish/RemoteSettings.h"
#include "script/PictureRecords.h"

#include <algorithm>
#include <set>

CFtpTransfer::CFtpTransfer(RemoteRun& run) : m_run(run), m_feedback(run.feedback) {}

std::string CFtpTransfer::GetFolderUrl(const std::string& server, const std::string& directory,
                                       const std::string& folder)
{
    std::string url = "ftp://" + server + "/";
    if (!directory.empty())
        url += directory + (directory.back() == '/' ? "" : "/");
    return url + folder + "/";
}

bool CFtpTransfer::Run()
{
    const RemoteFields& f = m_run.fields;
    m_feedback.Progress("Opening FTP connection");
    CFtpConnection ftp({f.server, f.user, f.password, m_run.passive, m_run.limits, m_run.cancel});
    try {
        ftp.Connect();
        Transfer(ftp);
    } catch (const CFtpException& error) {
        m_feedback.End();
        ftp.Close();
        return ShowFtpError(error);
    }
    m_feedback.End();
    ftp.Close();
    return Finish();
}

bool CFtpTransfer::ShowFtpError(const CFtpException& error)
{
    // A cancelled run ends without a message, even if the cancelling itself surfaced as an
    // exception.
    if (m_run.Cancelled())
        return false;
    std::string text = error.what();
    // For a text of nothing but blanks find_last_not_of() gives npos, and npos + 1 wraps to 0:
    // everything is erased and the fallback text below steps in.
    text.erase(text.find_last_not_of(" \t\r\n") + 1);
    if (text.empty())
        text = "Unknown File Transfer Protocol error";
    if (text.size() > 1023)
        text.resize(1023);
    // The client's text may hide what went wrong (a listing over its cap
    // reads "Failure writing output to destination"): the cause follows it.
    const std::string& cause = error.Cause();
    // The focus goes to the field most likely at fault. Once the directory has been reached,
    // server and login have proved good, so a later error leaves the focus alone.
    if (error.LoginRefused())
        m_run.feedback.FocusField(RemoteField::Password);
    else if (!m_directoryReached)
        m_run.feedback.FocusField(RemoteField::Server);
    m_run.errors.push_back("FTP Error Message:\n" + Quoted(text) + (cause.empty() ? "" : "\n" + cause));
    return false;
}

std::string CFtpTransfer::ProjectUrl() const
{
    return GetFolderUrl(m_run.fields.server, m_run.fields.directory, m_run.data.projectName);
}

namespace {

// A server's reply as a message quotes it: printable text on one line.
std::string ServerAnswer(const CFtpConnection& ftp)
{
    // Control characters, line breaks among them, become spaces, so a reply of several lines
    // cannot break up the message.
    std::string reply;
    for (const char c : ftp.GetLastReply()) {
        const auto byte = static_cast<unsigned char>(c);
        reply += byte < 0x20 || byte == 0x7F ? ' ' : c;
    }
    return reply.empty() ? "" : "\n\nThe server answered " + Quoted(reply) + ".";
}

} // namespace

// Returns nothing: how far it came is told by the flags, each set only after its folder has been
// entered. An empty directory counts as reached, and the project folder is then looked for where
// the login put us.
void CFtpTransfer::Transfer(CFtpConnection& ftp)
{
    const std::string& directory = m_run.fields.directory;
    if (!directory.empty()) {
        m_feedback.Progress("Setting directory " + Quoted(directory));
        // The whole path is tried in one command first; only when that is refused does
        // EnterDirectory() go segment by segment and make what is missing.
        if (!ftp.SetCurrentDirectory(directory) && !EnterDirectory(ftp))
            return;
    }
    m_directoryReached = true;
    if (!EnterProject(ftp))
        return;
    m_projectReached = true;
    m_feedback.Progress("Reached directory " + Quoted(directory));
    if (!EnterImage(ftp))
        return;
    m_imageReached = true;
    m_feedback.Progress("Reached subdirectory " + Quoted("image"));
    // The script and the page name every picture: they go only once all
    // are there, so the server never shows a page with pictures missing.
    if (!SendPictures(ftp) || m_run.Cancelled())
        return;
    SendScriptAndPage(ftp);
}

// Needs a non-empty directory, since it looks at front(). A leading slash starts the walk at the
// root, otherwise it starts from the current folder. "/pub//rp/" enters "/", then pub, then rp;
// the empty segments are skipped.
bool CFtpTransfer::EnterDirectory(CFtpConnection& ftp)
{
    const std::string& directory = m_run.fields.directory;
    if (directory.front() == '/' && !ftp.SetCurrentDirectory("/"))
        return false;
    std::string reached;
    std::size_t start = 0;
    while (start < directory.size()) {
        // The last segment may have no slash after it: min() turns npos into the string's length,
        // and start then passes the end and stops the loop.
        const auto slash = std::min(directory.find('/', start), directory.size());
        const std::string segment = directory.substr(start, slash - start);
        start = slash + 1;
        if (segment.empty())
            continue;
        reached += (reached.empty() ? "" : "/") + segment;
        if (ftp.SetCurrentDirectory(segment))
            continue;
        m_feedback.Progress("Creating directory " + Quoted(segment));
        if (ftp.CreateDirectory(segment) && ftp.SetCurrentDirectory(segment))
            continue;
        // ServerAnswer() quotes the last reply, so the text must be built before another command
        // is sent.
        m_directoryRefusal = "The folder " + Quoted(reached) + " could not be made." + ServerAnswer(ftp);
        return false;
    }
    return true;
}

void CFtpTransfer::SendScriptAndPage(CFtpConnection& ftp)
{
    const std::string& project = m_run.data.projectName;
    // SendPictures() worked in the image folder; the script and the page files belong beside it,
    // in the project folder.
    ftp.SetParentDirectory();
    m_feedback.Progress("Transferring script file " + Quoted(project + ".rp"));
    // A refused file is noted and the rest still go, so one run reports every refusal.
    if (!ftp.PutFile(m_run.data.scriptPath, project + ".rp"))
        m_failures.push_back("Sorry, couldn't create the script file \n" + Quoted(project + ".rp") +
                             " at project directory:\n\n" + ProjectUrl() + ServerAnswer(ftp));
    for (const RemoteFile& file : m_run.data.pageFiles) {
        if (m_run.Cancelled())
            return;
        m_feedback.Progress("Transferring file " + Quoted(file.name));
        if (!ftp.PutFile(file.path, file.name))
            m_failures.push_back("Sorry, couldn't create the file \n" + Quoted(file.name) +
                                 " at project directory:\n\n" + ProjectUrl() + ServerAnswer(ftp));
    }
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
    // The result is not needed: whether the folder can be entered afterwards decides.
    ftp.CreateDirectory("image");
    return ftp.SetCurrentDirectory("image");
}

bool CFtpTransfer::SendPictures(CFtpConnection& ftp)
{
    // One listing for the whole run; a name the run stores joins it. Only
    // a server that refuses every listing command is asked per picture.
    std::set<std::string> names;
    const bool listed = ftp.ListNames(names);
    // A name unsafe to put in a command counts as absent without asking the server; the loop below
    // sorts such a picture out before any command carries its name.
    const auto exists = [&](const std::string& name) {
        if (!CFtpConnection::IsSafeName(name))
            return false;
        return listed ? names.count(name) != 0 : ftp.FindFile(name);
    };
    const auto pictures = PictureTransfer::Select(m_run.data, exists, m_run.cancel);
    TransferReporter reporter(m_feedback, pictures);
    std::string unsendable;
    std::string refused;
    bool failed = false;
    for (std::size_t i = 0; i < pictures.size() && !m_run.Cancelled(); ++i) {
        const PictureTransfer::Picture& picture = pictures[i];
        bool stored = false;
        // Only pictures go: a record may name any file, or a link to one.
        if (Result usable = CheckPublishedPicture(picture.path); !usable) {
            refused += "\n" + usable.GetMessage();
        } else if (CFtpConnection::IsSafeName(picture.name)) {
            reporter.Starting(i);
            ftp.SetUploadObserver([&reporter, i](std::uint64_t sent) { reporter.Uploaded(i, sent); });
            // A store the server cut short can leave a piece under the
            // name: only a store it accepted counts.
            stored = ftp.PutFile(picture.path, picture.name);
            // The observer refers to the local reporter, and the connection outlives it: left in
            // place, it would be called during the script's upload with a dangling reference.
            ftp.SetUploadObserver(nullptr);
        } else {
            // A control character would end or break the command it is
            // sent in: that picture cannot go, the others still do.
            unsendable += "\n" + Quoted(picture.name);
        }
        reporter.Finished(i);
        if (stored) {
            names.insert(picture.name);
            // Marked one by one, so pictures stored before a cancel or a lost connection stay
            // marked.
            PictureTransfer::MarkSent(m_run.data, picture);
        } else {
            failed = true;
        }
    }
    if (!refused.empty())
        m_failures.push_back("These files were not sent, they are no pictures:" + refused);
    if (!unsendable.empty())
        m_failures.push_back("These pictures cannot be sent by FTP, their names hold a control character:\n" +
                             unsendable);
    if (failed)
        m_failures.push_back(
            "Sorry, failed to transfer image(s) to directory:\n\n" +
            GetFolderUrl(m_run.fields.server, m_run.fields.directory, m_run.data.projectName + "/image"));
    // A loop cut short by a cancel can also end up true here, which is why Transfer() checks
    // Cancelled() as well before it sends the script.
    return !failed;
}

// The order of the checks matters: the login is recorded even for a cancelled run, a cancel hides
// all messages, and noted failures come before the question of which folder was not reached.
bool CFtpTransfer::Finish()
{
    if (m_directoryReached)
        m_run.loggedIn = true;
    if (m_run.Cancelled())
        return false;
    if (!m_failures.empty()) {
        m_run.errors.insert(m_run.errors.end(), m_failures.begin(), m_failures.end());
        return false;
    }
    if (m_directoryReached && m_projectReached && m_imageReached)
        return true;
    std::string kind;
    std::string path;
    std::string reason;
    // The first flag not set names the folder: with project "rp" entered but its image folder not,
    // the message speaks of the "remote image directory" and quotes "rp/image".
    if (!m_directoryReached) {
        path = m_run.fields.directory;
        reason = m_directoryRefusal.empty() ? "" : "\n\n" + m_directoryRefusal;
        m_run.feedback.FocusField(RemoteField::Directory);
    } else if (!m_projectReached) {
        kind = "project ";
        path = m_run.data.projectName;
    } else {
        kind = "image ";
        path = m_run.data.projectName + "/image";
    }
    m_run.errors.push_back("Sorry, couldn't access  \nremote " + kind + "directory:\n\n" + Quoted(path) + reason);
    return false;
}
