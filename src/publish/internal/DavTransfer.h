#pragma once

#include "internal/RemoteRun.h"
#include "publish/DAV.h"
#include "publish/PictureTransfer.h"

#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

class TransferReporter;

// The WebDAV run of Publish Remotely: base/project/image/ with the pictures,
// then base/project/project.rp and the web page files beside it. The
// pictures go first, so that a run that stops or fails midway leaves the
// script and page of the last run (whose pictures are all there) or none.
// True when the dialog may close with OK.
class CDavTransfer {
public:
    explicit CDavTransfer(RemoteRun& run);
    ~CDavTransfer();
    CDavTransfer(const CDavTransfer&) = delete;
    CDavTransfer& operator=(const CDavTransfer&) = delete;
    bool Run();

    // "http://" + server + "/" + directory + "/", each segment of the
    // directory percent-encoded as the names below it are.
    static std::string GetBaseUrl(const std::string& server, const std::string& directory);
    // One line on why the last request of dav got no answer; "" when it did.
    static std::string ExplainFailure(const CDAV& dav, const TransferLimits& limits);
    // One line on how the server answered dav's last request ("The server
    // answered 403 Forbidden."), or why no answer came.
    static std::string DescribeAnswer(const CDAV& dav, const TransferLimits& limits);

private:
    // What the run knows about the pictures already in the image collection.
    struct ImageListing {
        bool listed = false; // false: ask the server about each picture
        std::set<std::string> names;
    };
    // The answer to the PROPFIND with Depth 1 on the image collection.
    struct ListingAnswer {
        CDAV::Listing verdict = CDAV::Listing::Failed;
        bool isCollection = false;
        std::set<std::string> names;
    };
    // One folder on the way from the server's root to the image collection.
    struct Folder {
        std::string parentUrl;
        std::string name;
    };
    // How one job on one connection ended.
    enum class JobEnd { Done, Failed, NotTaken };
    // mayHandBack: the job may be handed back when the server does not take
    // this connection (it is not the run's own).
    using Job = std::function<JobEnd(CDAV& dav, std::size_t job, bool mayHandBack)>;

    // Shows the message, with the reason as a line of its own after it.
    bool Fail(const std::string& message, const std::string& reason = "");
    bool Stop(); // a cancelled run: no message
    void Prepare(CDAV& dav) const;
    // OPTIONS on each of urls until one shows WebDAV: the server's root,
    // the base, the image collection (where a folder's index page answers
    // OPTIONS on the folders above, and without the WebDAV header). The
    // message names the base.
    bool CheckOptions(const std::vector<std::string>& urls, const std::string& base);
    // Asks for the image collection's listing on the run's second
    // connection while OPTIONS goes on the first: each connection's
    // challenge then costs the same round trip. On one connection, after it.
    bool CheckOptionsAndList(const std::vector<std::string>& urls, const std::string& base, ListingAnswer& answer);
    // From the listing: the folders are there (made where they were not),
    // and which pictures the image collection holds.
    bool EnsureFolders(const ListingAnswer& answer, ImageListing& listing);
    // The image collection is missing: makes it, and the project collection
    // when that is missing too.
    bool MakeImageFolder();
    // MKCOL on folder i; a 409 (its parent is missing) makes the parent
    // first, so a missing base is made segment by segment. A folder that
    // exists already counts as made.
    bool MakeFolder(std::size_t i, std::string& reason, std::size_t& failed);
    bool FailFolder(std::size_t i, const std::string& reason);
    // Why the last PROPFIND gave nothing to go on.
    std::string ExplainPropfind() const { return ExplainPropfind(m_dav); }
    std::string ExplainPropfind(const CDAV& dav) const;
    std::vector<PictureTransfer::Picture> SelectPictures(const ImageListing& listing, bool& answered);
    void NoteChanged(const std::string& name);
    void NoteRefused(const std::string& message);
    std::string ExplainChanged() const;
    // Puts one picture; false when it did not arrive, whatever went wrong.
    JobEnd SendPicture(CDAV& dav, TransferReporter& reporter, const PictureTransfer::Picture& picture, std::size_t i);
    // True when every picture arrived.
    bool SendPictures(const std::vector<PictureTransfer::Picture>& pictures);
    // The script and the page files side by side; the messages of what the
    // server refused.
    std::vector<std::string> SendScriptAndPage();
    // Runs jobs 0 to count - 1 over up to run.connections connections, the
    // run's own first. A connection the server does not take (or answers
    // 503) gives its job back and ends: the others do its share.
    void RunJobs(std::size_t count, const Job& job);
    // Connection k of the run (0 is its own), made with the scheme the
    // first one learnt; null when it cannot be made.
    CDAV* Connection(std::size_t k);

    RemoteRun& m_run;
    RunFeedback m_feedback;
    CDAV m_dav;
    std::vector<std::unique_ptr<CDAV>> m_others; // the run's further connections, kept between steps
    CDAV* m_lister = &m_dav;                     // the connection that listed the image collection
    std::vector<Folder> m_folders;               // the directory's segments, the project, "image"
    std::string m_projectUrl;
    std::string m_imageUrl;
    std::mutex m_changedMutex;
    std::vector<std::string> m_changed; // quoted names of pictures that changed on the way
    std::vector<std::string> m_refused; // files that are no pictures, each with its reason
};
