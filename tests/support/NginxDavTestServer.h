#pragma once

#include "support/WebDavTestServer.h"

#include <string>

// nginx with its dav module and the dav-ext module (PROPFIND, OPTIONS) on
// 127.0.0.1 and a free port, serving a fresh folder, as the user running
// the tests. Without a lock zone it announces "DAV: 1"; with one, "DAV: 2"
// alone. A PUT or MKCOL into a missing folder is refused with 409.
class NginxDavTestServer : public WebDavTestServer {
public:
    struct Options {
        std::string user; // empty: no authentication; else Basic
        std::string password;
        bool lockZone = false; // LOCK and UNLOCK, and "DAV: 2"
    };

    NginxDavTestServer() : NginxDavTestServer(Options{}) {}
    explicit NginxDavTestServer(const Options& options);
};
