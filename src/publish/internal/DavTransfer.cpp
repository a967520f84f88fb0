#include "internal/DavTransfer.h"

#include "base/UserPrompt.h"
#include "internal/TransferReporter.h"
#include "script/PictureRecords.h"

#include <algorithm>
#include <atomic>
#include <memory>
#include <new>
#include <system_error>
#include <thread>

namespace {

// Thrown out of the picture selection when a server gives no answer.
struct NoAnswer {};

} // namespace

CDavTransfer::CDavTransfer(RemoteRun& run) : m_run(run), m_feedback(run.feedback)
{
    Prepare(m_dav);
}

void CDavTransfer::Prepare(CDAV& dav) const
{
    dav.SetLimits(m_run.limits);
    dav.SetCancelFlag(m_run.cancel);
}

std::string CDavTransfer::GetBaseUrl(const std::string& server, const std::string& directory)
{
    // Empty segments ("/pub/", "pub//rp") are dropped: a URL with "//"
    // names another resource than the server's listings give back. Each
    // segment is encoded, so "pub/victim.html#x" stays one folder name
    // instead of cutting the URL.
    std::string url = "http://" + server + "/";
    std::size_t start = 0;
    while (start <= directory.size()) {
        const auto slash = std::min(directory.find('/', start), directory.size());
        if (slash > start)
            url += CDAV::EscapeSegment(directory.substr(start, slash - start)) + "/";
        start = slash + 1;
    }
    return url;
}

namespace {

std::string Seconds(long count)
{
    return std::to_string(count) + (count == 1 ? " second" : " seconds");
}

} // namespace

std::string CDavTransfer::ExplainFailure(const CDAV& dav, const TransferLimits& limits)
{
    switch (dav.GetFailure()) {
    case RequestFailure::NoConnection:
        return "The server could not be reached, or did not take the connection within " +
               Seconds(limits.connectSeconds) + ".";
    case RequestFailure::TimedOut:
        return "The server stopped answering: less than " + std::to_string(limits.slowBytesPerSecond) +
               " bytes a second came or went for " + Seconds(limits.stallSeconds) + ".";
    case RequestFailure::HeadersTooLarge:
        return "The server's answer had a header block larger than " + std::to_string(kMaxResponseHeaders / 1024) +
               " KB.";
    case RequestFailure::BodyTooLarge:
        return "The server's answer was larger than " + std::to_string(kMaxResponseBody >> 20) + " MB.";
    default:
        return "";
    }
}

bool CDavTransfer::Fail(const std::string& message, const std::string& reason)
{
    if (m_run.Cancelled())
        return Stop();
    m_feedback.End();
    m_run.prompt.ShowError(reason.empty() ? message : message + "\n\n" + reason);
    return false;
}

bool CDavTransfer::Stop()
{
    m_feedback.End();
    return false;
}

bool CDavTransfer::EnsureCollection(const std::string& parent, const std::string& name, std::string& reason)
{
    const auto& f = m_run.fields;
    const CDAV::Resource found = m_dav.QueryResource(parent + CDAV::EscapeSegment(name) + "/", f.user, f.password);
    if (found == CDAV::Resource::Collection)
        return true;
    if (found == CDAV::Resource::Failed) {
        reason = ExplainPropfind();
        return false;
    }
    const bool propfindRefused = m_dav.GetStatus() == 405;
    return MakeCollection(parent, name, propfindRefused, reason);
}

bool CDavTransfer::MakeCollection(const std::string& parent, const std::string& name, bool propfindRefused,
                                  std::string& reason)
{
    const auto& f = m_run.fields;
    m_feedback.Progress("Creating directory " + Quoted(name));
    if (m_dav.MakeCollection(parent, name, f.user, f.password))
        return true;
    if (m_dav.GetStatus() == 409)
        reason = "The folder " + parent + " does not exist on the server.";
    else if (propfindRefused)
        reason = "The server does not answer PROPFIND here (405 Method Not Allowed), so it cannot tell "
                 "which folders exist.";
    else
        reason = ExplainFailure(m_dav, m_run.limits);
    return false;
}

std::string CDavTransfer::ExplainPropfind() const
{
    const std::string reason = ExplainFailure(m_dav, m_run.limits);
    if (!reason.empty())
        return reason;
    return "The server's answer to PROPFIND was no WebDAV answer that could be read.";
}

bool CDavTransfer::EnsureImageCollection(const std::string& projectUrl, ImageListing& listing, std::string& reason)
{
    // One PROPFIND with Depth 1 tells whether the collection is there and
    // which pictures it holds; only a server that refuses Depth 1 is asked
    // about each picture on its own.
    const auto& f = m_run.fields;
    bool isCollection = false;
    switch (m_dav.ListCollection(projectUrl + "image/", f.user, f.password, isCollection, listing.names)) {
    case CDAV::Listing::Listed:
        if (isCollection) {
            listing.listed = true;
            return true;
        }
        break;
    case CDAV::Listing::Missing:
        listing.listed = true; // a new collection holds nothing
        break;
    case CDAV::Listing::Refused:
        return EnsureCollection(projectUrl, "image", reason);
    case CDAV::Listing::Failed:
        reason = ExplainPropfind();
        return false;
    }
    return MakeCollection(projectUrl, "image", false, reason);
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

bool CDavTransfer::SendPageFile(const std::string& projectUrl, const RemoteFile& file)
{
    const auto& f = m_run.fields;
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (m_dav.PutTextAs(projectUrl, file.path, file.name, f.user, f.password, file.contentType))
            return true;
    }
    return false;
}

namespace {

// Joins every thread started, at Join() or however the scope is left.
class JoinAll {
public:
    explicit JoinAll(std::vector<std::thread>& threads) : m_threads(threads) {}
    ~JoinAll() { Join(); }
    JoinAll(const JoinAll&) = delete;
    JoinAll& operator=(const JoinAll&) = delete;

    void Join()
    {
        for (std::thread& thread : m_threads) {
            if (thread.joinable())
                thread.join();
        }
    }

private:
    std::vector<std::thread>& m_threads;
};

} // namespace

bool CDavTransfer::SendPicture(CDAV& dav, TransferReporter& reporter, const std::string& imageUrl,
                               const PictureTransfer::Picture& picture, std::size_t i)
{
    const auto& f = m_run.fields;
    // Only pictures go: a record may name any file, or a link to one.
    if (Result usable = CheckPublishedPicture(picture.path); !usable) {
        NoteRefused(usable.GetMessage());
        return false;
    }
    bool arrived = false;
    try {
        reporter.Starting(i);
        dav.SetUploadObserver([&reporter, i](std::uint64_t sent) { reporter.Uploaded(i, sent); });
        arrived = dav.PutBinary(imageUrl, picture.path, f.user, f.password, "");
        if (!arrived && dav.GetFailure() == RequestFailure::FileChanged)
            NoteChanged(picture.name);
    } catch (const std::exception&) {
        // Out of memory on the way, say: this picture did not arrive, and
        // the connection goes on with the next.
        arrived = false;
    }
    dav.SetUploadObserver(nullptr);
    try {
        reporter.Finished(i);
    } catch (const std::exception&) {
        // Only the progress shown misses this picture.
    }
    return arrived;
}

std::vector<bool> CDavTransfer::SendPictures(const std::string& imageUrl,
                                             const std::vector<PictureTransfer::Picture>& pictures)
{
    TransferReporter reporter(m_feedback, pictures);
    std::vector<char> arrived(pictures.size(), 0);
    std::atomic<std::size_t> next{0};
    const auto work = [&](CDAV& dav) {
        for (std::size_t i = next++; i < pictures.size() && !m_run.Cancelled(); i = next++)
            arrived[i] = SendPicture(dav, reporter, imageUrl, pictures[i], i) ? 1 : 0;
    };
    // The first connection is the run's own, already past the challenge;
    // the others start with the scheme it learnt. Where the system makes no
    // more threads (or connections), those made share the pictures.
    const std::size_t count = std::min<std::size_t>(std::max(m_run.connections, 1), pictures.size());
    std::vector<std::unique_ptr<CDAV>> others;
    std::vector<std::thread> threads;
    JoinAll joinAll(threads);
    try {
        for (std::size_t k = 1; k < count; ++k) {
            others.push_back(std::make_unique<CDAV>());
            CDAV& dav = *others.back();
            Prepare(dav);
            dav.SetAuthScheme(m_dav.GetAuthScheme());
            threads.emplace_back(work, std::ref(dav));
        }
    } catch (const std::system_error&) {
    } catch (const std::bad_alloc&) {
    }
    work(m_dav);
    joinAll.Join(); // before the answers are read
    return {arrived.begin(), arrived.end()};
}

void CDavTransfer::NoteChanged(const std::string& name)
{
    const std::lock_guard<std::mutex> lock(m_changedMutex);
    m_changed.push_back(Quoted(name));
}

void CDavTransfer::NoteRefused(const std::string& message)
{
    const std::lock_guard<std::mutex> lock(m_changedMutex);
    m_refused.push_back(message);
}

std::string CDavTransfer::ExplainChanged() const
{
    std::string text;
    for (const std::string& refused : m_refused)
        text += refused + "\n";
    if (m_changed.empty())
        return text.empty() ? text : text.substr(0, text.size() - 1);
    std::string names;
    for (const std::string& name : m_changed)
        names += (names.empty() ? "" : ", ") + name;
    return text + "Changed or removed while being sent: " + names + ".";
}

bool CDavTransfer::CheckOptions(const std::string& base)
{
    const auto& f = m_run.fields;
    if (m_dav.CheckOptions(base, f.user, f.password, 1))
        return true;
    std::string reason;
    if (m_dav.CredentialsRefused())
        reason = "The server refused the user name or password.";
    else if (m_dav.GetStatus() == 405 || (m_dav.GetStatus() != 0 && m_dav.GetStatus() < 400))
        reason = "The server does not offer WebDAV at this address.";
    else
        reason = ExplainFailure(m_dav, m_run.limits);
    return Fail("Sorry, cannot connect to DAV\nservices for the resource:\n\n" + base, reason);
}

bool CDavTransfer::Run()
{
    const auto& f = m_run.fields;
    const std::string& project = m_run.data.projectName;
    m_feedback.Progress("Opening HTTP connection");
    const std::string base = GetBaseUrl(f.server, f.directory);

    // Class 1 is all a run needs: it never locks.
    m_feedback.Progress("Checking DAV options for " + Quoted(base));
    if (!CheckOptions(base))
        return false;

    std::string reason;
    if (!EnsureCollection(base, project, reason))
        return Fail("Sorry, couldn't access the project\ndirectory " + Quoted(project) + " at:\n\n" + base, reason);
    const std::string projectUrl = base + CDAV::EscapeSegment(project) + "/";

    m_feedback.Progress("Transferring script file " + Quoted(project + ".rp"));
    if (!SendScript(projectUrl))
        return Fail("Sorry, couldn't create the script file \n" + Quoted(project + ".rp") +
                        " at project directory:\n\n" + projectUrl,
                    ExplainFailure(m_dav, m_run.limits));

    for (const RemoteFile& file : m_run.data.pageFiles) {
        m_feedback.Progress("Transferring file " + Quoted(file.name));
        if (!SendPageFile(projectUrl, file))
            return Fail("Sorry, couldn't create the file \n" + Quoted(file.name) + " at project directory:\n\n" +
                            projectUrl,
                        ExplainFailure(m_dav, m_run.limits));
    }

    const std::string imageUrl = projectUrl + "image/";
    ImageListing listing;
    const std::string imageFailure = "Sorry, couldn't access the image directory at:\n\n" + imageUrl;
    if (!EnsureImageCollection(projectUrl, listing, reason))
        return Fail(imageFailure, reason);

    std::vector<PictureTransfer::Picture> pictures;
    try {
        pictures = PictureTransfer::Select(
            m_run.data,
            [&](const std::string& name) {
                if (listing.listed)
                    return listing.names.count(name) != 0;
                const auto found = m_dav.QueryResource(imageUrl + CDAV::EscapeSegment(name), f.user, f.password);
                // Without an answer the run cannot tell what to send.
                if (found == CDAV::Resource::Failed)
                    throw NoAnswer();
                return found == CDAV::Resource::Plain;
            },
            m_run.cancel);
    } catch (const NoAnswer&) {
        return Fail(imageFailure, ExplainPropfind());
    }
    if (m_run.Cancelled())
        return Stop();
    const std::vector<bool> arrived = SendPictures(imageUrl, pictures);
    bool failed = false;
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        if (arrived[i])
            PictureTransfer::MarkSent(m_run.data, pictures[i]);
        else
            failed = true;
    }
    if (m_run.Cancelled())
        return Stop();
    if (failed)
        return Fail("Sorry, failed to transfer image(s) to directory:\n\n" + imageUrl, ExplainChanged());
    m_feedback.End();
    return true;
}
