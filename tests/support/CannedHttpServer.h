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

    using Headers = std::vector<std::pair<std::string, std::string>>;
    // How an answer goes out.
    enum class Delivery {
        Whole,
        Never, // the request is read, no answer comes
        Drip,  // the head at once, then the body one byte at a time, dripMs apart
    };
    struct Answer {
        int status = 200;
        Headers headers;
        std::string body;
        Delivery delivery = Delivery::Whole;
        int dripMs = 100;
    };

    CannedHttpServer();

    // The answer to every request; forgets the answers given per method.
    void SetResponse(int status, const Headers& headers, const std::string& body = "");
    // Answers of their own for some methods; the others get the one of
    // SetResponse.
    void SetAnswers(const std::vector<std::pair<std::string, Answer>>& byMethod);
    std::string Host() const { return "127.0.0.1:" + std::to_string(m_port); }
    std::string Url() const { return "http://" + Host() + "/"; }
    std::vector<Request> Requests() const;

private:
    void Write() const;

    Answer m_default;
    std::vector<std::pair<std::string, Answer>> m_byMethod;
    TempDir m_dir;
    int m_port = 0;
    std::unique_ptr<ChildProcess> m_process;
};
