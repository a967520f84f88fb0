#pragma once

#include "internal/RemoteRun.h"
#include "publish/DAV.h"
#include "publish/PictureTransfer.h"

#include <mutex>
#include <set>
#include <string>
#include <vector>

class TransferReporter;

// The WebDAV run of Publish Remotely: base/project/project.rp, the web page
// files beside it, and base/project/image/ with the pictures. True when the dialog may close with OK.
class CDavTransfer {
public:
    explicit CDavTransfer(RemoteRun& run);
    bool Run();

    // "http://" + server + "/" + directory + "/", each segment of the
    // directory percent-encoded as the names below it are.
    static std::string GetBaseUrl(const std::string& server, const std::string& directory);
    // One line on why the last request of dav got no answer; "" when it did.
    static std::string ExplainFailure(const CDAV& dav, const TransferLimits& limits);

private:
    // What the run knows about the pictures already in the image collection.
    struct ImageListing {
        bool listed = false; // false: ask the server about each picture
        std::set<std::string> names;
    };

    // Shows the message, with the reason as a line of its own after it.
    bool Fail(const std::string& message, const std::string& reason = "");
    bool Stop(); // a cancelled run: no message
    void Prepare(CDAV& dav) const;
    bool CheckOptions(const std::string& base);
    // On failure reason tells why, when something more is known.
    bool EnsureCollection(const std::string& parent, const std::string& name, std::string& reason);
    bool MakeCollection(const std::string& parent, const std::string& name, bool propfindRefused, std::string& reason);
    bool EnsureImageCollection(const std::string& projectUrl, ImageListing& listing, std::string& reason);
    // Why the last PROPFIND gave nothing to go on.
    std::string ExplainPropfind() const;
    void NoteChanged(const std::string& name);
    void NoteRefused(const std::string& message);
    std::string ExplainChanged() const;
    bool SendScript(const std::string& projectUrl);
    // One file of the web page into the project collection.
    bool SendPageFile(const std::string& projectUrl, const RemoteFile& file);
    // Puts one picture; false when it did not arrive, whatever went wrong.
    bool SendPicture(CDAV& dav, TransferReporter& reporter, const std::string& imageUrl,
                     const PictureTransfer::Picture& picture, std::size_t i);
    // Sends the pictures over up to run.connections connections; true per
    // picture that arrived.
    std::vector<bool> SendPictures(const std::string& imageUrl, const std::vector<PictureTransfer::Picture>& pictures);

    RemoteRun& m_run;
    RunFeedback m_feedback;
    CDAV m_dav;
    std::mutex m_changedMutex;
    std::vector<std::string> m_changed; // quoted names of pictures that changed on the way
    std::vector<std::string> m_refused; // files that are no pictures, each with its reason
};
