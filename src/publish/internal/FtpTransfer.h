#pragma once

#include "internal/RemoteRun.h"
#include "publish/FtpConnection.h"

#include <string>
#include <vector>

// The FTP run of Publish Remotely: the same tree as the WebDAV run, below
// the typed directory (or the login folder, and the typed directory made
// where it is missing), over one connection, the pictures first and then
// the script and the page files. True when the dialog may close with OK.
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
    // The typed directory, made segment by segment where it is missing.
    bool EnterDirectory(CFtpConnection& ftp);
    bool EnterProject(CFtpConnection& ftp);
    bool EnterImage(CFtpConnection& ftp);
    // True when every picture arrived.
    bool SendPictures(CFtpConnection& ftp);
    // From the image folder: the script and the page files into the project folder.
    void SendScriptAndPage(CFtpConnection& ftp);
    // "ftp://server/directory/project/", where the messages say the files go.
    std::string ProjectUrl() const;
    bool ShowFtpError(const CFtpException& error);
    bool Finish();

    RemoteRun& m_run;
    RunFeedback m_feedback;
    bool m_directoryReached = false;
    bool m_projectReached = false;
    bool m_imageReached = false;
    std::string m_directoryRefusal;      // why a missing folder of the directory could not be made
    std::vector<std::string> m_failures; // what failed once the folders were reached
};
