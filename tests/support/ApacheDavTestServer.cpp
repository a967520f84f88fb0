#include "support/ApacheDavTestServer.h"

#include "support/Command.h"
#include "support/PasswordLine.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

#include <unistd.h>

namespace {

// A user id no account of the machine has: Apache, started as root, runs
// as this one and owns everything it writes.
constexpr const char* kServerUid = "47211";

// The modules Debian's stock server loads for WebDAV, with mod_dir.
constexpr const char* kModules[] = {"mpm_event",  "authz_core", "authn_core", "authn_file", "auth_basic",
                                    "authz_user", "dir",        "mime",       "dav",        "dav_fs"};

} // namespace

ApacheDavTestServer::ApacheDavTestServer(const Options& options)
{
    const std::string dir = m_dir.Path().string();
    m_logSettleMs = 200; // each worker thread logs after its answer has gone
    if (!options.user.empty())
        std::ofstream(m_dir.Path() / "users") << PasswordLine(options.user, options.password);
    const bool root = geteuid() == 0;
    if (root &&
        RunCommand(std::string("chown -R ") + kServerUid + ":" + kServerUid + " " + ShellQuote(dir)).exitCode != 0)
        throw std::runtime_error("cannot give the server's folder to its user");
    m_port = StartOnFreePort([&](int port) {
        std::ostringstream conf;
        conf << "ServerRoot " << dir << "\nServerName 127.0.0.1\nListen 127.0.0.1:" << port << "\n"
             << "PidFile " << dir << "/httpd.pid\nErrorLog " << dir << "/error.log\n";
        for (const char* module : kModules)
            conf << "LoadModule " << module << "_module /usr/lib/apache2/modules/mod_" << module << ".so\n";
        conf << "StartServers 1\nServerLimit 1\nThreadsPerChild 32\nMaxRequestWorkers 32\n"
             << "MinSpareThreads 4\nMaxSpareThreads 32\n"
             << "TypesConfig /etc/mime.types\nDavLockDB " << dir << "/davlock\n"
             << "DocumentRoot " << Root().string()
             << "\n"
             // As Debian ships it (mods-available/dir.conf).
             << "DirectoryIndex index.html index.cgi index.pl index.php index.xhtml index.htm\n"
             // "PUT /a%20b HTTP/1.1 201" becomes "PUT /a%20b 201": the path
             // as it was asked for, written at once.
             << "LogFormat \"%r %>s\" requests\n"
             << "CustomLog \"|/bin/sh " << dir << "/log.sh\" requests\n"
             << "LogFormat \"[%{Authorization}i]\" authorization\n"
             << "CustomLog " << dir << "/authorization.log authorization\n"
             << "<Directory " << Root().string() << ">\n  Dav On\n";
        if (options.user.empty())
            conf << "  Require all granted\n";
        else
            conf << "  AuthType Basic\n  AuthName dav\n  AuthUserFile " << dir << "/users\n  Require valid-user\n";
        conf << "</Directory>\n";
        std::ofstream(m_dir.Path() / "httpd.conf") << conf.str();
        std::ofstream(m_dir.Path() / "log.sh")
            << "while read -r method path version status; do printf '%s %s %s\\n' \"$method\" \"$path\" \"$status\"; "
            << "done >> '" << AccessLog().string() << "'\n";
        std::vector<std::string> argv;
        if (root)
            argv = {"/usr/bin/setpriv", std::string("--reuid=") + kServerUid, std::string("--regid=") + kServerUid,
                    "--clear-groups"};
        for (const std::string& arg :
             {std::string("/usr/sbin/apache2"), std::string("-f"), dir + "/httpd.conf", std::string("-DFOREGROUND")})
            argv.push_back(arg);
        m_process = std::make_unique<ChildProcess>(argv, dir + "/output.log");
        m_process->WaitForPort(port);
    });
}

std::vector<std::string> ApacheDavTestServer::Authorizations() const
{
    Log(); // every answer so far is logged
    std::vector<std::string> headers;
    std::ifstream in(m_dir.Path() / "authorization.log");
    std::string line;
    while (std::getline(in, line)) {
        if (line.size() < 2 || line.front() != '[' || line.back() != ']')
            continue;
        const std::string header = line.substr(1, line.size() - 2);
        headers.push_back(header == "-" ? "" : header); // Apache's mark for a missing header
    }
    return headers;
}
