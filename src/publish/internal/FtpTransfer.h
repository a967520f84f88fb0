#pragma once

#include "publish/FtpConnection.h"
#include "internal/RemoteRun.h"

// The FTP run of Publish Remotely: the same tree as the WebDAV run, below
// the typed directory (or the login folder). True when the dialog may close
// with OK.
class CFtpTransfer {
public:
    explicit CFtpTransfer(RemoteRun& run);
    bool Run();

private:
    // Steps 2 to 9; any FTP exception ends them.
    void Transfer(CFtpConnection& ftp);
    bool EnterProject(CFtpConnection& ftp);
    bool EnterImage(CFtpConnection& ftp);
    void SendPictures(CFtpConnection& ftp);
    bool Finish();

    RemoteRun& m_run;
    RunFeedback m_feedback;
    bool m_directoryReached = false;
    bool m_projectReached = false;
    bool m_imageReached = false;
};
