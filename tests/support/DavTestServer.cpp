#include "support/DavTestServer.h"

#include <fstream>
#include <sstream>
#include <thread>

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
             << "accesslog.filename = \"|/bin/cat >> " << dir << "/access.log\"\n"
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

// The log line follows the answer by a moment.
static void LetTheLogCatchUp()
{
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
}

static int CountLog(const std::filesystem::path& log, const std::string& method, bool onlyAccepted)
{
    LetTheLogCatchUp();
    std::ifstream in(log);
    std::string verb, path;
    int status = 0, count = 0;
    while (in >> verb >> path >> status) {
        if (verb == method && (!onlyAccepted || status < 400))
            ++count;
    }
    return count;
}

int DavTestServer::CountRequests(const std::string& method) const
{
    return CountLog(m_dir.Path() / "access.log", method, true);
}

int DavTestServer::CountAllRequests(const std::string& method) const
{
    return CountLog(m_dir.Path() / "access.log", method, false);
}

std::vector<std::string> DavTestServer::AcceptedPaths(const std::string& method) const
{
    std::vector<std::string> paths;
    LetTheLogCatchUp();
    std::ifstream in(m_dir.Path() / "access.log");
    std::string verb, path;
    int status = 0;
    while (in >> verb >> path >> status) {
        if (verb == method && status < 400)
            paths.push_back(path);
    }
    return paths;
}

int DavTestServer::CountStatus(int wanted) const
{
    int count = 0;
    for (const std::string& line : Log()) {
        if (line.size() > 4 && line.substr(line.size() - 4) == " " + std::to_string(wanted))
            ++count;
    }
    return count;
}

std::vector<std::string> DavTestServer::Log() const
{
    LetTheLogCatchUp();
    std::vector<std::string> lines;
    std::ifstream in(m_dir.Path() / "access.log");
    std::string line;
    while (std::getline(in, line))
        lines.push_back(line);
    return lines;
}
