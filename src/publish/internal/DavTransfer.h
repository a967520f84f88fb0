#pragma once

#include "publish/DAV.h"
#include "internal/RemoteRun.h"

// The WebDAV run of Publish Remotely: base/project/project.rp and
// base/project/image/ with the pictures. True when the dialog may close with OK.
class CDavTransfer {
public:
    explicit CDavTransfer(RemoteRun& run);
    bool Run();

    // "http://" + server + "/" + directory + "/"
    static std::string GetBaseUrl(const std::string& server, const std::string& directory);

private:
    bool Fail(const std::string& message);
    bool EnsureCollection(const std::string& parent, const std::string& name);
    bool SendScript(const std::string& projectUrl);

    RemoteRun& m_run;
    RunFeedback m_feedback;
    CDAV m_dav;
};
