#pragma once

#include <functional>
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

    // Waits until the program itself listens on TCP port of 127.0.0.1 (not
    // merely something answering there); throws when the program ended or
    // did not listen within a few seconds.
    void WaitForPort(int port);
    void Stop();

private:
    pid_t m_pid = -1;
    std::string m_logFile;
};

// A TCP port on 127.0.0.1 that nothing listens on right now, chosen below
// the range the system hands out for outgoing and FTP data connections, so
// no such connection takes it before the server starts.
int FindFreePort();
// Runs start(port) with a free port and returns the port; start launches a
// server there and waits for it. When the server ends early (another test
// took the port in the meantime) it is tried again on another port.
int StartOnFreePort(const std::function<void(int port)>& start);
// Path of a helper script under tests/support/servers.
std::string ServerScript(const std::string& name);
