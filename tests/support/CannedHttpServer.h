#pragma once

#include "support/ChildProcess.h"
#include "support/TempDir.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

// An HTTP server that gives every request the same answer, set by the test,
// and records what it was asked: for answers no real WebDAV server gives.
class CannedHttpServer {
public:
    struct Request {
        std::string method;
        std::string path;
        std::vector<std::pair<std::string, std::string>> headers;
        std::string body;
        std::string Header(const std::string& name) const; // "" when absent
    };

    CannedHttpServer();

    void SetResponse(int status, const std::vector<std::pair<std::string, std::string>>& headers,
                     const std::string& body = "");
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(m_port) + "/"; }
    std::vector<Request> Requests() const;

private:
    TempDir m_dir;
    int m_port = 0;
    std::unique_ptr<ChildProcess> m_process;
};
