#include "support/DavTestServer.h"

#include <atomic>
#include <chrono>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

DavTestServer::DavTestServer(const Options& options)
{
    const std::string dir = m_dir.Path().string();
    std::filesystem::create_directories(Root());
    m_port = StartOnFreePort([&](int port) {
        m_port = port;
        std::ostringstream conf;
        conf << "server.document-root = \"" << Root().string() << "\"\n"
             << "server.bind = \"127.0.0.1\"\n"
             << "server.port = " << m_port << "\n"
             << "server.errorlog = \"" << dir << "/error.log\"\n"
             << "server.upload-dirs = ( \"" << dir << "\" )\n"
             << "server.modules = ( \"mod_webdav\", \"mod_accesslog\", \"mod_access\""
             << (options.user.empty() ? "" : ", \"mod_auth\", \"mod_authn_file\"")
             << " )\n"
             // A piped log is written at once; a file log is held back for seconds.
             << "accesslog.filename = \"|" << LogWriter(options.logLagMs) << "\"\n"
             << "accesslog.format = \"%m %U %s\"\n"
             << "mimetype.assign = ( \".jpg\" => \"image/jpeg\" )\n"
             << "webdav.activate = \"enable\"\n"
             << "webdav.is-readonly = \"disable\"\n"
             << "webdav.sqlite-db-name = \"" << dir << "/webdav.sqlite\"\n";
        if (!options.user.empty()) {
            std::ofstream(m_dir.Path() / "users") << options.user << ':' << options.password << '\n';
            conf << "auth.backend = \"plain\"\n"
                 << "auth.backend.plain.userfile = \"" << dir << "/users\"\n"
                 << "auth.require = ( \"\" => ( \"method\" => \"" << options.authMethod
                 << "\", \"realm\" => \"dav\", \"require\" => \"valid-user\" ) )\n";
        }
        if (options.refuseDepthOne)
            conf << "$REQUEST_HEADER[\"Depth\"] == \"1\" { url.access-deny = ( \"\" ) }\n";
        if (!options.readOnlyPrefix.empty())
            conf << "$HTTP[\"url\"] =^ \"" << options.readOnlyPrefix << "\" { webdav.is-readonly = \"enable\" }\n";
        std::ofstream(m_dir.Path() / "lighttpd.conf") << conf.str();
        m_process = std::make_unique<ChildProcess>(
            std::vector<std::string>{"/usr/sbin/lighttpd", "-D", "-f", dir + "/lighttpd.conf"}, dir + "/output.log");
        m_process->WaitForPort(m_port);
    });
}

std::string DavTestServer::LogWriter(int lagMs) const
{
    const std::string log = (m_dir.Path() / "access.log").string();
    if (lagMs <= 0)
        return "/bin/cat >> " + log;
    // Each line held back a while, as a busy machine may do.
    const std::filesystem::path script = m_dir.Path() / "lagging-log.sh";
    std::ofstream(script) << "while IFS= read -r line; do sleep " << lagMs / 1000.0
                          << "; printf '%s\\n' \"$line\"; done >> '" << log << "'\n";
    return "/bin/sh " + script.string();
}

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

// The server writes a log line a moment after its answer, through a pipe: a
// marker request sent last, and waited for, brings every earlier line along.
void DavTestServer::CatchUpWithTheLog() const
{
    static std::atomic<int> marks{0};
    const std::string mark = kMarkPrefix + std::to_string(++marks);
    Fetch(m_port, mark);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (std::chrono::steady_clock::now() < deadline) {
        std::ifstream in(m_dir.Path() / "access.log");
        std::string verb, path, status;
        while (in >> verb >> path >> status) {
            if (path == mark)
                return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    throw std::runtime_error("the test server's access log did not catch up");
}

std::vector<DavTestServer::Entry> DavTestServer::Entries() const
{
    CatchUpWithTheLog();
    std::vector<Entry> entries;
    std::ifstream in(m_dir.Path() / "access.log");
    Entry entry;
    while (in >> entry.method >> entry.path >> entry.status) {
        if (!IsMark(entry.path))
            entries.push_back(entry);
    }
    return entries;
}

int DavTestServer::CountRequests(const std::string& method) const
{
    return static_cast<int>(AcceptedPaths(method).size());
}

int DavTestServer::CountAllRequests(const std::string& method) const
{
    int count = 0;
    for (const Entry& entry : Entries())
        count += entry.method == method ? 1 : 0;
    return count;
}

std::vector<std::string> DavTestServer::AcceptedPaths(const std::string& method) const
{
    std::vector<std::string> paths;
    for (const Entry& entry : Entries()) {
        if (entry.method == method && entry.status < 400)
            paths.push_back(entry.path);
    }
    return paths;
}

int DavTestServer::CountStatus(int wanted) const
{
    int count = 0;
    for (const Entry& entry : Entries())
        count += entry.status == wanted ? 1 : 0;
    return count;
}

std::vector<std::string> DavTestServer::Log() const
{
    std::vector<std::string> lines;
    for (const Entry& entry : Entries())
        lines.push_back(entry.method + " " + entry.path + " " + std::to_string(entry.status));
    return lines;
}
