#pragma once

#include "support/WebDavTestServer.h"

#include <string>

// lighttpd with mod_webdav on 127.0.0.1 and a free port, serving a fresh
// folder. Locks are kept in sqlite, so the server announces DAV class 2.
class DavTestServer : public WebDavTestServer {
public:
    struct Options {
        std::string user; // empty: no authentication
        std::string password;
        std::string authMethod = "basic"; // or "digest"
        std::string readOnlyPrefix;       // URL path prefix where writing is refused
        bool refuseDepthOne = false;      // PROPFIND with "Depth: 1" answered 403
        int logLagMs = 0;                 // each access log line written this late
    };

    DavTestServer() : DavTestServer(Options{}) {}
    explicit DavTestServer(const Options& options);

private:
    std::string LogWriter(int lagMs) const;
};
