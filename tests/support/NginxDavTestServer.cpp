/*
 * Runs an nginx WebDAV server for one test. The constructor writes the password file once, then
 * hands StartOnFreePort a lambda that writes the configuration for a port, launches nginx and
 * waits until it listens. The options decide which lock and authentication lines go in.
 */
#include "support/NginxDavTestServer.h"

#include "support/Command.h"
#include "support/PasswordLine.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

NginxDavTestServer::NginxDavTestServer(const Options& options)
{
    const std::string dir = m_dir.Path().string();
    if (!options.user.empty())
        std::ofstream(m_dir.Path() / "users") << PasswordLine(options.user, options.password);
    // A runtime_error in here, such as nginx ending early, makes StartOnFreePort call again with
    // another port, five attempts at most, so each call writes the configuration anew.
    m_port = StartOnFreePort([&](int port) {
        std::ostringstream conf;
        // One process that stays in the foreground, every file it writes in
        // the test's folder, so it runs as whoever runs the tests.
        conf << "load_module /usr/lib/nginx/modules/ngx_http_dav_ext_module.so;\n"
             << "daemon off;\nmaster_process off;\n"
             << "pid " << dir << "/nginx.pid;\n"
             << "error_log " << dir << "/error.log;\n"
             << "events { worker_connections 64; }\n"
             << "http {\n"
             << "  log_format methods '$request_method $request_uri $status';\n"
             << "  access_log " << AccessLog().string() << " methods;\n";
        for (const char* temp : {"client_body", "proxy", "fastcgi", "uwsgi", "scgi"})
            conf << "  " << temp << "_temp_path " << dir << "/" << temp << ";\n";
        // The zone is declared at http level and named again by dav_ext_lock inside the location,
        // so the two names must match.
        if (options.lockZone)
            conf << "  dav_ext_lock_zone zone=locks:1m;\n";
        conf << "  server {\n"
             << "    listen 127.0.0.1:" << port << ";\n"
             << "    root " << Root().string() << ";\n"
             << "    client_max_body_size 0;\n"
             << "    location / {\n"
             << "      dav_methods PUT DELETE MKCOL COPY MOVE;\n"
             << "      dav_ext_methods PROPFIND OPTIONS" << (options.lockZone ? " LOCK UNLOCK" : "") << ";\n";
        if (options.lockZone)
            conf << "      dav_ext_lock zone=locks;\n";
        if (!options.user.empty())
            conf << "      auth_basic \"dav\";\n"
                 << "      auth_basic_user_file " << dir << "/users;\n";
        conf << "    }\n  }\n}\n";
        // The unnamed stream closes at the end of this statement, so the file is complete before
        // nginx reads it.
        std::ofstream(m_dir.Path() / "nginx.conf") << conf.str();
        // -e: the log for what goes wrong before the configuration is read.
        m_process = std::make_unique<ChildProcess>(
            std::vector<std::string>{"/usr/sbin/nginx", "-e", dir + "/error.log", "-p", dir, "-c", dir + "/nginx.conf"},
            dir + "/output.log");
        m_process->WaitForPort(port);
    });
}
