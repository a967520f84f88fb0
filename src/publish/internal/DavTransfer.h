#pragma once

#include "internal/RemoteRun.h"
#include "publish/DAV.h"
#include "publish/PictureTransfer.h"

#include <set>
#include <string>
#include <vector>

class TransferReporter;

// The WebDAV run of Publish Remotely: base/project/project.rp and
// base/project/image/ with the pictures. True when the dialog may close with OK.
class CDavTransfer {
public:
    explicit CDavTransfer(RemoteRun& run);
    bool Run();

    // "http://" + server + "/" + directory + "/", each segment of the
    // directory percent-encoded as the names below it are.
    static std::string GetBaseUrl(const std::string& server, const std::string& directory);

private:
    // What the run knows about the pictures already in the image collection.
    struct ImageListing {
        bool listed = false; // false: ask the server about each picture
        std::set<std::string> names;
    };

    bool Fail(const std::string& message);
    bool Stop(); // a cancelled run: no message
    void Prepare(CDAV& dav) const;
    bool EnsureCollection(const std::string& parent, const std::string& name);
    bool EnsureImageCollection(const std::string& projectUrl, ImageListing& listing);
    bool SendScript(const std::string& projectUrl);
    // Puts one picture; false when it did not arrive, whatever went wrong.
    bool SendPicture(CDAV& dav, TransferReporter& reporter, const std::string& imageUrl,
                     const PictureTransfer::Picture& picture, std::size_t i);
    // Sends the pictures over up to run.connections connections; true per
    // picture that arrived.
    std::vector<bool> SendPictures(const std::string& imageUrl, const std::vector<PictureTransfer::Picture>& pictures);

    RemoteRun& m_run;
    RunFeedback m_feedback;
    CDAV m_dav;
};
