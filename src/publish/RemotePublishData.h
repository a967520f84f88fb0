#pragma once

#include "model/TimeStamp.h"

#include <string>
#include <vector>

// A temporary file that goes into the project folder beside the script.
struct RemoteFile {
    std::string path; // the temporary file
    std::string name; // its name on the server
    std::string contentType;
};

// What the Publish Remotely command hands to its dialog and gets back.
struct RemotePublishData {
    std::string projectName;
    std::string scriptPath;            // temporary file holding the script
    std::vector<RemoteFile> pageFiles; // the web page that plays the script, when the profile asks for it
    std::vector<std::string> pictures; // distinct picture paths, first appearance first
    std::vector<TimeValue> times;      // per picture: file time at its last upload, or the default stamp
    bool timesChanged = false;         // a run replaced at least one time
    bool locationChanged = false;      // server or directory edited since the dialog opened
};

// The fields of the dialog: the method ("FTP" or "DAV") and what the user typed.
struct RemoteFields {
    std::string method = "FTP";
    std::string server;
    std::string directory;
    std::string user;
    std::string password;
};
