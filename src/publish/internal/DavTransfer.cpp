#include "internal/DavTransfer.h"

#include "internal/TransferReporter.h"
#include "publish/RemoteSettings.h"
#include "script/PictureRecords.h"

#include <algorithm>
#include <deque>
#include <new>
#include <system_error>
#include <thread>

namespace {

// Thrown out of the picture selection when a server gives no answer.
struct NoAnswer {};

std::string Seconds(long count)
{
    return std::to_string(count) + (count == 1 ? " second" : " seconds");
}

// The directory's non-empty segments: "/pub//rp/" gives pub and rp.
std::vector<std::string> SplitDirectory(const std::string& directory)
{
    std::vector<std::string> segments;
    std::size_t start = 0;
    while (start <= directory.size()) {
        const auto slash = std::min(directory.find('/', start), directory.size());
        if (slash > start)
            segments.push_back(directory.substr(start, slash - start));
        start = slash + 1;
    }
    return segments;
}

// A reason phrase as a message may quote it: one short line of printable text.
std::string PrintableLine(const std::string& text)
{
    std::string line;
    for (const char c : text.substr(0, 200)) {
        const auto byte = static_cast<unsigned char>(c);
        line += byte < 0x20 || byte == 0x7F ? ' ' : c;
    }
    return line;
}

// Joins every thread started, at Join() or however the scope is left.
class JoinAll {
public:
    explicit JoinAll(std::vector<std::thread>& threads) : m_threads(threads) {}
    // A std::thread destroyed while still joinable ends the program, so the threads are joined
    // even when an exception leaves SendPictures.
    ~JoinAll() { Join(); }
    JoinAll(const JoinAll&) = delete;
    JoinAll& operator=(const JoinAll&) = delete;

    void Join()
    {
        for (std::thread& thread : m_threads) {
            // After an explicit Join the threads are no longer joinable, and the destructor's pass
            // skips them; joining twice would throw.
            if (thread.joinable())
                thread.join();
        }
    }

private:
    std::vector<std::thread>& m_threads;
};

// The jobs of one step, handed out to the connections one at a time; a job
// handed back goes before the rest.
class JobQueue {
public:
    explicit JobQueue(std::size_t count) : m_count(count) {}
    bool Take(std::size_t& job)
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        if (!m_returned.empty()) {
            job = m_returned.front();
            m_returned.pop_front();
            return true;
        }
        if (m_next >= m_count)
            return false;
        job = m_next++;
        return true;
    }
    void HandBack(std::size_t job)
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_returned.push_back(job);
    }

private:
    std::mutex m_mutex;
    std::size_t m_count;
    std::size_t m_next = 0;
    std::deque<std::size_t> m_returned;
};

// The server did not take this connection, or said it is too busy for it.
bool ConnectionRefused(const CDAV& dav)
{
    return dav.GetFailure() == RequestFailure::NoConnection || dav.GetStatus() == 503;
}

} // namespace

CDavTransfer::CDavTransfer(RemoteRun& run) : m_run(run), m_feedback(run.feedback)
{
    Prepare(m_dav);
}

CDavTransfer::~CDavTransfer() = default;

// The first connection and the extra ones for pictures get the same limits and cancel flag here,
// so one cancel request reaches them all.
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
    for (const std::string& segment : SplitDirectory(directory))
        url += CDAV::EscapeSegment(segment) + "/";
    return url;
}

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
        // Shifting by 20 bits divides by 1,048,576, so a limit of 4,194,304 bytes would read "4
        // MB".
        return "The server's answer was larger than " + std::to_string(kMaxResponseBody >> 20) + " MB.";
    // Other outcomes, FileChanged among them, have no text here. Fail leaves the reason paragraph
    // out when it gets an empty one.
    default:
        return "";
    }
}

std::string CDavTransfer::DescribeAnswer(const CDAV& dav, const TransferLimits& limits)
{
    const std::string failure = ExplainFailure(dav, limits);
    if (!failure.empty() || dav.GetStatus() == 0)
        return failure;
    if (dav.CredentialsRefused())
        return "The server refused the user name or password.";
    const std::string reason = PrintableLine(dav.GetStatusText());
    return "The server answered " + std::to_string(dav.GetStatus()) + (reason.empty() ? "" : " " + reason) + ".";
}

bool CDavTransfer::Fail(const std::string& message, const std::string& reason)
{
    if (m_run.Cancelled())
        return Stop();
    m_feedback.End();
    m_run.errors.push_back(reason.empty() ? message : message + "\n\n" + reason);
    return false;
}

bool CDavTransfer::Stop()
{
    m_feedback.End();
    return false;
}

std::string CDavTransfer::ExplainPropfind(const CDAV& dav) const
{
    const std::string reason = ExplainFailure(dav, m_run.limits);
    if (!reason.empty())
        return reason;
    return "The server's answer to PROPFIND was no WebDAV answer that could be read.";
}

bool CDavTransfer::CheckOptions(const std::vector<std::string>& urls, const std::string& base)
{
    // Class 1 is all a run needs: it never locks.
    const auto& f = m_run.fields;
    const bool sentCredentials = !f.user.empty() || !f.password.empty();
    std::string reason;
    bool forbidden = false; // a 403 to credentials: refused here, or only this address
    for (std::size_t i = 0; i < urls.size(); ++i) {
        if (m_dav.CheckOptions(urls[i], f.user, f.password, 1)) {
            m_run.loggedIn = true;
            return true;
        }
        const int status = m_dav.GetStatus();
        if (m_dav.CredentialsRefused()) {
            forbidden = true;
            break;
        }
        forbidden = forbidden || (sentCredentials && status == 403);
        if (i == 0 && (status == 405 || (status != 0 && status < 400)))
            reason = "The server does not offer WebDAV at this address.";
        else if (i == 0)
            reason = ExplainFailure(m_dav, m_run.limits);
        // No answer at all: another address of the same server gives none either.
        if (status == 0) {
            m_run.feedback.FocusField(RemoteField::Server);
            break;
        }
    }
    if (forbidden) {
        m_run.feedback.FocusField(RemoteField::Password);
        reason = "The server refused the user name or password.";
    }
    return Fail("Sorry, cannot connect to DAV\nservices for the resource:\n\n" + base, reason);
}

bool CDavTransfer::FailFolder(std::size_t i, const std::string& reason)
{
    if (i + 1 == m_folders.size())
        return Fail("Sorry, couldn't access the image directory at:\n\n" + m_imageUrl, reason);
    const std::string base = m_folders[m_folders.size() - 2].parentUrl;
    return Fail("Sorry, couldn't access the project\ndirectory " + Quoted(m_run.data.projectName) + " at:\n\n" + base,
                reason);
}

bool CDavTransfer::MakeFolder(std::size_t i, std::string& reason, std::size_t& failed)
{
    const auto& f = m_run.fields;
    const Folder& folder = m_folders[i];
    for (int attempt = 0; attempt < 2; ++attempt) {
        m_feedback.Progress("Creating directory " + Quoted(folder.name));
        if (m_dav.MakeCollection(folder.parentUrl, folder.name, f.user, f.password))
            return true;
        const int status = m_dav.GetStatus();
        // A folder that is there already: some servers (Apache, where the
        // folder holds an index page) answer only so.
        if (status == 405)
            return true;
        if (status != 409 || i == 0 || attempt > 0)
            break;
        if (!MakeFolder(i - 1, reason, failed))
            return false;
    }
    failed = i;
    const std::string url = folder.parentUrl + CDAV::EscapeSegment(folder.name) + "/";
    if (m_dav.GetStatus() == 409)
        reason = "The folder " + folder.parentUrl + " does not exist on the server.";
    else if (m_dav.GetStatus() != 0)
        reason = "The server refused to create the folder " + url + ": " + DescribeAnswer(m_dav, m_run.limits);
    else
        reason = ExplainFailure(m_dav, m_run.limits);
    return false;
}

bool CDavTransfer::MakeImageFolder()
{
    // Asked about only when its image collection is missing: a project
    // collection whose index page answers its PROPFIND (Apache's mod_dir
    // hands it to index.html) is found by making the image collection in it.
    const auto& f = m_run.fields;
    const std::size_t image = m_folders.size() - 1;
    const std::size_t project = image - 1;
    std::string reason;
    std::size_t failed = image;
    switch (m_dav.QueryResource(m_projectUrl, f.user, f.password)) {
    case CDAV::Resource::Missing:
        if (!MakeFolder(project, reason, failed))
            return FailFolder(failed, reason);
        break;
    case CDAV::Resource::Plain:
        return FailFolder(project, "A file on the server takes the folder's name: " + m_projectUrl);
    case CDAV::Resource::Failed:
        return FailFolder(project, ExplainPropfind());
    case CDAV::Resource::Collection:
    case CDAV::Resource::Refused:
        break;
    }
    if (!MakeFolder(image, reason, failed))
        return FailFolder(failed, reason);
    return true;
}

bool CDavTransfer::CheckOptionsAndList(const std::vector<std::string>& urls, const std::string& base,
                                       ListingAnswer& answer)
{
    const auto& f = m_run.fields;
    const auto list = [this, &f, &answer](CDAV& dav) {
        answer.verdict = dav.ListCollection(m_imageUrl, f.user, f.password, answer.isCollection, answer.names);
    };
    CDAV* second = m_run.connections > 1 ? Connection(1) : nullptr;
    std::thread listing;
    try {
        if (second != nullptr)
            listing = std::thread(list, std::ref(*second));
    } catch (const std::system_error&) {
        second = nullptr;
    }
    const bool ok = CheckOptions(urls, base);
    if (listing.joinable())
        listing.join();
    if (ok && second == nullptr)
        list(m_dav);
    m_lister = second != nullptr ? second : &m_dav;
    return ok;
}

bool CDavTransfer::EnsureFolders(const ListingAnswer& answer, ImageListing& listing)
{
    // One PROPFIND with Depth 1 on the image collection tells whether it is
    // there (and so the project collection too) and which pictures it
    // holds; only a server that refuses Depth 1 is asked about each picture
    // on its own.
    const auto& f = m_run.fields;
    const std::size_t image = m_folders.size() - 1;
    listing.names = answer.names;
    switch (answer.verdict) {
    case CDAV::Listing::Listed:
        if (!answer.isCollection)
            return FailFolder(image, "A file on the server takes the folder's name: " + m_imageUrl);
        listing.listed = true;
        return true;
    case CDAV::Listing::Failed:
        return FailFolder(image, ExplainPropfind(*m_lister));
    case CDAV::Listing::Missing:
        break;
    case CDAV::Listing::Refused:
        switch (m_dav.QueryResource(m_imageUrl, f.user, f.password)) {
        case CDAV::Resource::Collection:
            return true; // listing.listed stays false
        case CDAV::Resource::Missing:
            break;
        case CDAV::Resource::Failed:
            return FailFolder(image, ExplainPropfind());
        default:
            if (m_dav.GetStatus() == 405)
                return FailFolder(image - 1, "The server does not answer PROPFIND here (405 Method Not Allowed), so "
                                             "it cannot tell which folders exist.");
            return FailFolder(image, DescribeAnswer(m_dav, m_run.limits));
        }
        break;
    }
    listing.listed = true; // a new collection holds nothing
    return MakeImageFolder();
}

std::vector<PictureTransfer::Picture> CDavTransfer::SelectPictures(const ImageListing& listing, bool& answered)
{
    const auto& f = m_run.fields;
    answered = true;
    try {
        return PictureTransfer::Select(
            m_run.data,
            [&](const std::string& name) {
                if (listing.listed)
                    return listing.names.count(name) != 0;
                const auto found = m_dav.QueryResource(m_imageUrl + CDAV::EscapeSegment(name), f.user, f.password);
                // Without an answer the run cannot tell what to send.
                if (found == CDAV::Resource::Failed)
                    throw NoAnswer();
                return found == CDAV::Resource::Plain;
            },
            m_run.cancel);
    } catch (const NoAnswer&) {
        answered = false;
        return {};
    }
}

CDAV* CDavTransfer::Connection(std::size_t k)
{
    if (k == 0)
        return &m_dav;
    try {
        while (m_others.size() < k) {
            m_others.push_back(std::make_unique<CDAV>());
            Prepare(*m_others.back());
        }
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    CDAV& dav = *m_others[k - 1];
    // A connection that was challenged itself keeps what it learnt.
    if (dav.GetAuthScheme() == HttpAuthScheme::Ask)
        dav.SetAuthScheme(m_dav.GetAuthScheme());
    return &dav;
}

void CDavTransfer::RunJobs(std::size_t count, const Job& job)
{
    JobQueue queue(count);
    const auto work = [&](std::size_t k, CDAV& dav) {
        std::size_t i = 0;
        while (!m_run.Cancelled() && queue.Take(i)) {
            if (job(dav, i, k > 0) == JobEnd::NotTaken) {
                queue.HandBack(i);
                return;
            }
        }
    };
    // The first connection is the run's own, already past the challenge;
    // the others start with the scheme it learnt, and stay open for the
    // next step. Where the system makes no more threads (or connections),
    // those made share the jobs.
    const std::size_t wanted = std::min<std::size_t>(std::max(m_run.connections, 1), count);
    std::vector<std::thread> threads;
    JoinAll joinAll(threads);
    try {
        for (std::size_t k = 1; k < wanted; ++k) {
            CDAV* dav = Connection(k);
            if (dav == nullptr)
                break;
            threads.emplace_back(work, k, std::ref(*dav));
        }
    } catch (const std::system_error&) {
    } catch (const std::bad_alloc&) {
    }
    work(0, m_dav);
    joinAll.Join();
    // What a connection handed back after the run's own had finished.
    std::size_t i = 0;
    while (!m_run.Cancelled() && queue.Take(i))
        job(m_dav, i, false);
}

CDavTransfer::JobEnd CDavTransfer::SendPicture(CDAV& dav, TransferReporter& reporter,
                                               const PictureTransfer::Picture& picture, std::size_t i)
{
    const auto& f = m_run.fields;
    // Only pictures go: a record may name any file, or a link to one.
    if (Result usable = CheckPublishedPicture(picture.path); !usable) {
        NoteRefused(usable.GetMessage());
        return JobEnd::Failed;
    }
    bool arrived = false;
    try {
        reporter.Starting(i);
        dav.SetUploadObserver([&reporter, i](std::uint64_t sent) { reporter.Uploaded(i, sent); });
        arrived = dav.PutBinary(m_imageUrl, picture.path, f.user, f.password, "");
        if (!arrived && dav.GetFailure() == RequestFailure::FileChanged)
            NoteChanged(picture.name);
    } catch (const std::exception&) {
        // Out of memory on the way, say: this picture did not arrive, and
        // the connection goes on with the next.
        arrived = false;
    }
    dav.SetUploadObserver(nullptr);
    return arrived ? JobEnd::Done : JobEnd::Failed;
}

bool CDavTransfer::SendPictures(const std::vector<PictureTransfer::Picture>& pictures)
{
    TransferReporter reporter(m_feedback, pictures);
    std::vector<char> arrived(pictures.size(), 0);
    RunJobs(pictures.size(), [&](CDAV& dav, std::size_t i, bool mayHandBack) {
        const JobEnd end = SendPicture(dav, reporter, pictures[i], i);
        if (end == JobEnd::Failed && mayHandBack && ConnectionRefused(dav))
            return JobEnd::NotTaken;
        try {
            reporter.Finished(i);
        } catch (const std::exception&) {
            // Only the progress shown misses this picture.
        }
        arrived[i] = end == JobEnd::Done ? 1 : 0;
        return end;
    });
    bool all = true;
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        if (arrived[i])
            PictureTransfer::MarkSent(m_run.data, pictures[i]);
        else
            all = false;
    }
    return all;
}

std::vector<std::string> CDavTransfer::SendScriptAndPage()
{
    // Job 0 is the script, the others the page files; each is sent once
    // more when the first attempt fails.
    const auto& f = m_run.fields;
    const RemotePublishData& data = m_run.data;
    const std::string scriptName = data.projectName + ".rp";
    const std::size_t count = 1 + data.pageFiles.size();
    std::vector<std::string> refusals(count);
    m_feedback.Progress("Transferring script file " + Quoted(scriptName));
    RunJobs(count, [&](CDAV& dav, std::size_t i, bool mayHandBack) {
        const bool script = i == 0;
        const std::string& path = script ? data.scriptPath : data.pageFiles[i - 1].path;
        const std::string& name = script ? scriptName : data.pageFiles[i - 1].name;
        const std::string type = script ? "" : data.pageFiles[i - 1].contentType;
        if (!script)
            m_feedback.Progress("Transferring file " + Quoted(name));
        for (int attempt = 0; attempt < 2; ++attempt) {
            if (dav.PutTextAs(m_projectUrl, path, name, f.user, f.password, type))
                return JobEnd::Done;
            if (mayHandBack && ConnectionRefused(dav))
                return JobEnd::NotTaken;
        }
        const std::string what = script ? "script file \n" : "file \n";
        refusals[i] = "Sorry, couldn't create the " + what + Quoted(name) + " at project directory:\n\n" + m_projectUrl;
        const std::string answer = DescribeAnswer(dav, m_run.limits);
        if (!answer.empty())
            refusals[i] += "\n\n" + answer;
        return JobEnd::Failed;
    });
    refusals.erase(std::remove(refusals.begin(), refusals.end(), std::string()), refusals.end());
    return refusals;
}

void CDavTransfer::NoteChanged(const std::string& name)
{
    // Several picture threads may add a name at the same moment.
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

bool CDavTransfer::Run()
{
    const auto& f = m_run.fields;
    const std::string& project = m_run.data.projectName;
    m_feedback.Progress("Opening HTTP connection");
    const std::string root = "http://" + f.server + "/";
    const std::string base = GetBaseUrl(f.server, f.directory);
    m_projectUrl = base + CDAV::EscapeSegment(project) + "/";
    m_imageUrl = m_projectUrl + "image/";
    std::string parent = root;
    for (const std::string& segment : SplitDirectory(f.directory)) {
        m_folders.push_back({parent, segment});
        parent += CDAV::EscapeSegment(segment) + "/";
    }
    m_folders.push_back({base, project});
    m_folders.push_back({m_projectUrl, "image"});

    m_feedback.Progress("Checking DAV options for " + Quoted(base));
    // The server's root first: it is always there, and some servers
    // (lighttpd) never answer OPTIONS on a folder that is missing.
    std::vector<std::string> optionUrls{root};
    for (const std::string& url : {base, m_imageUrl}) {
        if (url != root)
            optionUrls.push_back(url);
    }
    ListingAnswer answer;
    if (!CheckOptionsAndList(optionUrls, base, answer))
        return false;

    ImageListing listing;
    if (!EnsureFolders(answer, listing))
        return false;
    bool answered = true;
    const std::vector<PictureTransfer::Picture> pictures = SelectPictures(listing, answered);
    if (!answered)
        return FailFolder(m_folders.size() - 1, ExplainPropfind());
    if (m_run.Cancelled())
        return Stop();
    // The script and the page name every picture: they go only once all
    // are there, so the server never shows a page with pictures missing.
    const bool allArrived = SendPictures(pictures);
    if (m_run.Cancelled())
        return Stop();
    if (!allArrived)
        return Fail("Sorry, failed to transfer image(s) to directory:\n\n" + m_imageUrl, ExplainChanged());
    if (m_run.data.scriptPath.empty())
        return Fail("Sorry, couldn't create the script file \n" + Quoted(project + ".rp") +
                    " at project directory:\n\n" + m_projectUrl);
    const std::vector<std::string> refusals = SendScriptAndPage();
    if (m_run.Cancelled())
        return Stop();
    m_feedback.End();
    m_run.errors.insert(m_run.errors.end(), refusals.begin(), refusals.end());
    return refusals.empty();
}
