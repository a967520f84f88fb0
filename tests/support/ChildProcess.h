#pragma once

#include <string>
#include <vector>

#include <sys/types.h>

// A helper program the tests start (a server) and stop with SIGTERM when the
// object goes. Its output goes to a log file.
class ChildProcess {
  public:
    ChildProcess(const std::vector<std::string>& argv, const std::string& logFile);
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // Waits until something accepts TCP connections on 127.0.0.1:port; throws
    // when the program ended or nothing listened within a few seconds.
    void WaitForPort(int port) const;
    void Stop();

  private:
    pid_t m_pid = -1;
    std::string m_logFile;
};

// A TCP port on 127.0.0.1 that nothing listens on right now.
int FindFreePort();
// Path of a helper script under tests/support/servers.
std::string ServerScript(const std::string& name);
