#pragma once

#include "support/WebDavTestServer.h"

#include <string>
#include <vector>

// Debian's Apache with dav, dav_fs and mod_dir at its stock DirectoryIndex
// (so a folder that holds index.html hands its requests to that file) on
// 127.0.0.1 and a free port, serving a fresh folder. One foreground server
// with every file it writes in the test's folder, run as the user running
// the tests; as root, as a user id no account has, since Apache serves
// nothing as root. It announces "DAV: 1,2" and records the Authorization
// header of every request. As root, what the test puts into its folder
// afterwards is not the server's to write into.
class ApacheDavTestServer : public WebDavTestServer {
public:
    struct Options {
        std::string user; // empty: no authentication; else Basic
        std::string password;
    };

    ApacheDavTestServer() : ApacheDavTestServer(Options{}) {}
    explicit ApacheDavTestServer(const Options& options);

    // The Authorization header of every request so far, in order ("" where
    // a request had none).
    std::vector<std::string> Authorizations() const;
};
