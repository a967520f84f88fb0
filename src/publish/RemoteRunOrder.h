#pragma once

#include "publish/RemotePublishData.h"
#include "publish/TransferLimits.h"

#include <string>
#include <vector>

// What one transfer run is handed when it starts: a copy of the dialog's
// data and the settings it needs, taken on the window's thread, so the run
// reads nothing the window goes on changing (neither the document nor the
// profile).
struct RemoteRunOrder {
    RemotePublishData data;
    RemoteFields fields;
    TransferLimits limits;
    bool passive = false; // FTP only
    int connections = 1;  // WebDAV uploads at once
};

// What a run gives back, taken in on the window's thread: the data with
// the new times of what arrived, and the messages the run collected, shown
// once it is over.
struct RemoteRunOutcome {
    bool ok = false;        // the dialog may close with OK
    bool cancelled = false; // stopped by its cancel flag: no message
    bool loggedIn = false;  // the server took the fields' credentials
    RemotePublishData data;
    std::vector<std::string> errors; // in the order they arose
};
