/*
 * Writes a lighttpd configuration into a temporary folder and runs the server on it. The
 * constructor turns the options into configuration lines inside the function given to
 * StartOnFreePort, so a failed start writes the file anew with another port. LogWriter supplies
 * the command the access log is piped to, which appends to the file AccessLog names.
 */
#include "support/DavTestServer.h"

#include <fstream>
#include <sstream>

DavTestServer::DavTestServer(const Options& options)
{
    const std::string dir = m_dir.Path().string();
    m_port = StartOnFreePort([&](int port) {
        // The configuration below needs the port now; the assignment outside happens only once the
        // server listens.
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
        // The empty suffix matches every URL, so the header alone decides.
        if (options.refuseDepthOne)
            conf << "$REQUEST_HEADER[\"Depth\"] == \"1\" { url.access-deny = ( \"\" ) }\n";
        // This compares only the beginning of the path: the prefix /a also covers /ab.
        if (!options.readOnlyPrefix.empty())
            conf << "$HTTP[\"url\"] =^ \"" << options.readOnlyPrefix << "\" { webdav.is-readonly = \"enable\" }\n";
        std::ofstream(m_dir.Path() / "lighttpd.conf") << conf.str();
        // -D keeps lighttpd in the foreground. Otherwise it would go on in another process, and
        // WaitForPort and Stop would hold the wrong pid.
        m_process = std::make_unique<ChildProcess>(
            std::vector<std::string>{"/usr/sbin/lighttpd", "-D", "-f", dir + "/lighttpd.conf"}, dir + "/output.log");
        m_process->WaitForPort(m_port);
    });
}

std::string DavTestServer::LogWriter(int lagMs) const
{
    const std::string log = AccessLog().string();
    if (lagMs <= 0)
        return "/bin/cat >> " + log;
    // Each line held back a while, as a busy machine may do.
    const std::filesystem::path script = m_dir.Path() / "lagging-log.sh";
    // The lag becomes seconds, 250 giving "sleep 0.25". Lines are handled one after another, so
    // the delays add up when several arrive together. IFS= and -r keep blanks and backslashes
    // unchanged.
    std::ofstream(script) << "while IFS= read -r line; do sleep " << lagMs / 1000.0
                          << "; printf '%s\\n' \"$line\"; done >> '" << log << "'\n";
    return "/bin/sh " + script.string();
}
