/*
 * Answers questions about a test server's traffic from its access log. Each query goes through
 * Entries(), which sends a marker request, waits until its line is logged, then parses the log
 * from the start and drops the markers. Nothing is cached, so a later query also sees newer
 * requests. The constructor only makes the served folder; m_port must belong to a listening server
 * before the first query.
 */
#include "support/WebDavTestServer.h"

#include <atomic>
#include <chrono>
#include <fstream>
#include <stdexcept>
#include <thread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

const std::string kMarkPrefix = "/.log-mark-";

// Sends a GET for path and reads the answer to its end.
void Fetch(int port, const std::string& path)
{
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        close(fd);
        throw std::runtime_error("the test server does not take a connection");
    }
    // An HTTP/1.0 request without keep-alive has the server close the connection after its answer,
    // which is what ends the read loop below.
    const std::string request = "GET " + path + " HTTP/1.0\r\nHost: 127.0.0.1\r\n\r\n";
    (void)!write(fd, request.data(), request.size());
    char buffer[4096];
    while (read(fd, buffer, sizeof buffer) > 0) {
    }
    close(fd);
}

bool IsMark(const std::string& path)
{
    return path.rfind(kMarkPrefix, 0) == 0;
}

} // namespace

WebDavTestServer::WebDavTestServer()
{
    std::filesystem::create_directories(Root());
}

WebDavTestServer::~WebDavTestServer() = default;

// A server writes a log line a moment after its answer: a marker request
// sent last, and waited for, brings every earlier line along.
void WebDavTestServer::CatchUpWithTheLog() const
{
    // Shared by all servers in the process, so each call waits for a marker of its own and an
    // earlier call's line cannot satisfy it.
    static std::atomic<int> marks{0};
    const std::string mark = kMarkPrefix + std::to_string(++marks);
    Fetch(m_port, mark);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (std::chrono::steady_clock::now() < deadline) {
        // Each pass reopens the log and reads from the top. A log that does not exist yet reads as
        // empty and is tried again until the 30 seconds are up.
        std::ifstream in(AccessLog());
        std::string verb, path, status;
        while (in >> verb >> path >> status) {
            if (path == mark) {
                std::this_thread::sleep_for(std::chrono::milliseconds(m_logSettleMs));
                return;
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    throw std::runtime_error("the test server's access log did not catch up");
}

std::vector<WebDavTestServer::Entry> WebDavTestServer::Entries() const
{
    CatchUpWithTheLog();
    std::vector<Entry> entries;
    std::ifstream in(AccessLog());
    Entry entry;
    while (in >> entry.method >> entry.path >> entry.status) {
        if (!IsMark(entry.path))
            entries.push_back(entry);
    }
    return entries;
}

int WebDavTestServer::CountRequests(const std::string& method) const
{
    return static_cast<int>(AcceptedPaths(method).size());
}

int WebDavTestServer::CountAllRequests(const std::string& method) const
{
    int count = 0;
    for (const Entry& entry : Entries())
        count += entry.method == method ? 1 : 0;
    return count;
}

std::vector<std::string> WebDavTestServer::AcceptedPaths(const std::string& method) const
{
    std::vector<std::string> paths;
    for (const Entry& entry : Entries()) {
        // Redirects count as accepted. With one GET answered 200 and another 404, CountRequests
        // gives 1 and CountAllRequests 2.
        if (entry.method == method && entry.status < 400)
            paths.push_back(entry.path);
    }
    return paths;
}

int WebDavTestServer::CountStatus(int wanted) const
{
    int count = 0;
    // Markers are already filtered out, so the status a marker got, such as a 404, does not raise
    // the count.
    for (const Entry& entry : Entries())
        count += entry.status == wanted ? 1 : 0;
    return count;
}

std::vector<std::string> WebDavTestServer::Log() const
{
    std::vector<std::string> lines;
    for (const Entry& entry : Entries())
        lines.push_back(entry.method + " " + entry.path + " " + std::to_string(entry.status));
    return lines;
}
