#pragma once

#include "support/ChildProcess.h"
#include "support/TempDir.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

// What the tests ask of any WebDAV server they start on 127.0.0.1: where it
// is, the folder it serves, and what its access log says. The server writes
// one "METHOD path status" line per answer to access.log in its folder.
class WebDavTestServer {
public:
    virtual ~WebDavTestServer();
    WebDavTestServer(const WebDavTestServer&) = delete;
    WebDavTestServer& operator=(const WebDavTestServer&) = delete;

    int Port() const { return m_port; }
    // "127.0.0.1:port", what the user types as the server.
    std::string Host() const { return "127.0.0.1:" + std::to_string(m_port); }
    // "http://127.0.0.1:port/"
    std::string Url() const { return "http://" + Host() + "/"; }
    // The folder the server serves.
    std::filesystem::path Root() const { return m_dir.Path() / "root"; }
    // Requests of a method that got an answer below 400, from the access log.
    int CountRequests(const std::string& method) const;
    // URL paths of the requests of a method that got an answer below 400, in order.
    std::vector<std::string> AcceptedPaths(const std::string& method) const;
    // Every request of a method, whatever its answer.
    int CountAllRequests(const std::string& method) const;
    // Answers with this status, whatever the method.
    int CountStatus(int status) const;
    // Every request so far, as "METHOD path status" lines.
    std::vector<std::string> Log() const;

protected:
    WebDavTestServer();
    std::filesystem::path AccessLog() const { return m_dir.Path() / "access.log"; }

    TempDir m_dir;
    int m_port = 0;
    // A server whose threads each log their own answer after sending it may
    // log a marker sent later first: the log is read again this long after
    // the marker's line came.
    int m_logSettleMs = 0;
    std::unique_ptr<ChildProcess> m_process;

private:
    struct Entry {
        std::string method;
        std::string path;
        int status = 0;
    };
    void CatchUpWithTheLog() const;
    // The access log once every answer so far is in it.
    std::vector<Entry> Entries() const;
};
