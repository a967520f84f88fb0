#pragma once

#include "support/ChildProcess.h"
#include "support/TempDir.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

// pyftpdlib on 127.0.0.1 and a free port: one user with full rights in a
// fresh folder, except in folders locked for the test.
class FtpTestServer {
public:
    struct Options {
        std::string user = "alice";
        std::string password = "secret";
        std::vector<std::string> noEnter;  // folders (relative to the root) that cannot be entered
        std::vector<std::string> noWrite;  // folders where storing and creating is refused
        std::vector<std::string> refuse;   // commands answered 502 ("NLST", "MLSD", ...)
        std::string dieOn;                 // the server ends when the upload of this name starts
        int logLagMs = 0;                  // each log line written this late
        std::vector<std::string> listAlso; // names every NLST answer gives besides the folder's own
    };

    FtpTestServer() : FtpTestServer(Options{}) {}
    explicit FtpTestServer(const Options& options, const std::vector<std::string>& cutShort = {});
    // cutShort: file names whose upload stops after a byte with 451.

    int Port() const { return m_port; }
    std::string Host() const { return "127.0.0.1:" + std::to_string(m_port); }
    std::filesystem::path Root() const { return m_dir.Path() / "root"; }
    // Files stored so far, as paths relative to the root, one per upload.
    std::vector<std::string> Uploads() const;
    // Listings so far: "NLST show/image", "MLSD show/image", ...
    std::vector<std::string> Listings() const;

private:
    std::vector<std::string> LogLines(const std::vector<std::string>& commands) const;

    TempDir m_dir;
    int m_port = 0;
    std::unique_ptr<ChildProcess> m_process;
};
