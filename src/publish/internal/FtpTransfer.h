#pragma once

#include "internal/RemoteRun.h"
#include "publish/FtpConnection.h"

#include <string>
#include <vector>

// The FTP run of Publish Remotely: the same tree as the WebDAV run, below
// the typed directory (or the login folder), over one connection. True when
// the dialog may close with OK.
class CFtpTransfer {
public:
    explicit CFtpTransfer(RemoteRun& run);
    bool Run();

    // "ftp://" + server + "/" + directory + "/" + folder + "/": where a
    // message says the run failed.
    static std::string GetFolderUrl(const std::string& server, const std::string& directory, const std::string& folder);

private:
    // Steps 2 to 9; any FTP exception ends them.
    void Transfer(CFtpConnection& ftp);
    bool EnterProject(CFtpConnection& ftp);
    bool EnterImage(CFtpConnection& ftp);
    void SendPictures(CFtpConnection& ftp);
    bool ShowFtpError(const CFtpException& error);
    bool Finish();

    RemoteRun& m_run;
    RunFeedback m_feedback;
    bool m_directoryReached = false;
    bool m_projectReached = false;
    bool m_imageReached = false;
    std::vector<std::string> m_failures; // what failed once the folders were reached
};
