/*
 * Turns the options into the command line of a Python FTP helper, starts it on a free port and
 * reads its log back. Positional arguments come first, then a flag and its value for each
 * restriction. Uploads and Listings both filter uploads.log through LogLines, so their results
 * keep the order of the log.
 */
#include "support/FtpTestServer.h"

#include <fstream>

FtpTestServer::FtpTestServer(const Options& options, const std::vector<std::string>& cutShort)
{
    // The root is a subfolder of the temporary folder, which keeps the logs written beside it out
    // of the served files.
    std::filesystem::create_directories(Root());
    std::vector<std::string> argv = {
        "/usr/bin/python3", ServerScript("ftp_server.py"),          "", Root().string(), options.user,
        options.password,   (m_dir.Path() / "uploads.log").string()};
    for (const std::string& folder : options.noEnter) {
        argv.push_back("--no-enter");
        argv.push_back(folder);
    }
    for (const std::string& folder : options.noWrite) {
        argv.push_back("--no-write");
        argv.push_back(folder);
    }
    for (const std::string& command : options.refuse) {
        argv.push_back("--refuse");
        argv.push_back(command);
    }
    if (!options.dieOn.empty()) {
        argv.push_back("--die-on");
        argv.push_back(options.dieOn);
    }
    if (options.logLagMs > 0) {
        argv.push_back("--log-lag");
        argv.push_back(std::to_string(options.logLagMs));
    }
    for (const std::string& name : options.listAlso) {
        argv.push_back("--list-also");
        argv.push_back(name);
    }
    for (const std::string& name : cutShort) {
        argv.push_back("--cut-short");
        argv.push_back(name);
    }
    m_port = StartOnFreePort([&](int port) {
        // Only this slot, left empty above, changes from one attempt to the next.
        argv[2] = std::to_string(port);
        m_process = std::make_unique<ChildProcess>(argv, (m_dir.Path() / "output.log").string());
        m_process->WaitForPort(port);
    });
}

std::vector<std::string> FtpTestServer::LogLines(const std::vector<std::string>& commands) const
{
    std::vector<std::string> lines;
    std::ifstream in(m_dir.Path() / "uploads.log");
    std::string line;
    while (std::getline(in, line)) {
        for (const std::string& command : commands) {
            // The space ends the command word, so a longer word that merely starts with STOR does
            // not match STOR.
            if (line.rfind(command + " ", 0) == 0)
                lines.push_back(line);
        }
    }
    return lines;
}

std::vector<std::string> FtpTestServer::Uploads() const
{
    std::vector<std::string> uploads;
    // Five characters cover the command and its space: "STOR a.jpg" gives "a.jpg".
    for (const std::string& line : LogLines({"STOR"}))
        uploads.push_back(line.substr(5));
    return uploads;
}

std::vector<std::string> FtpTestServer::Listings() const
{
    return LogLines({"NLST", "MLSD", "LIST"});
}
