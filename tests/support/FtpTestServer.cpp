#include "support/FtpTestServer.h"

#include <fstream>

FtpTestServer::FtpTestServer(const Options& options, const std::vector<std::string>& cutShort)
{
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
    for (const std::string& name : cutShort) {
        argv.push_back("--cut-short");
        argv.push_back(name);
    }
    m_port = StartOnFreePort([&](int port) {
        argv[2] = std::to_string(port);
        m_process = std::make_unique<ChildProcess>(argv, (m_dir.Path() / "output.log").string());
        m_process->WaitForPort(port);
    });
}

std::vector<std::string> FtpTestServer::Uploads() const
{
    std::vector<std::string> uploads;
    std::ifstream in(m_dir.Path() / "uploads.log");
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("STOR ", 0) == 0)
            uploads.push_back(line.substr(5));
    }
    return uploads;
}
