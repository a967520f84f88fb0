#include "support/ChildProcess.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <set>
#include <sstream>
#include <stdexcept>
#include <thread>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

// In the child before exec: the test's own sockets and files (a server it
// runs itself, a client's connection) must not stay open in the program, or
// a connection the test closes stays open and a port it holds looks held by
// the program.
static void CloseInheritedFiles()
{
    if (close_range(3, ~0U, 0) == 0)
        return;
    const long limit = sysconf(_SC_OPEN_MAX);
    for (long fd = 3; fd < (limit > 0 && limit < 65536 ? limit : 65536); ++fd)
        close(static_cast<int>(fd));
}

ChildProcess::ChildProcess(const std::vector<std::string>& argv, const std::string& logFile) : m_logFile(logFile)
{
    std::vector<char*> args;
    for (const std::string& arg : argv)
        args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    m_pid = fork();
    if (m_pid < 0)
        throw std::runtime_error("fork failed");
    if (m_pid == 0) {
        const int fd = open(logFile.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
        if (fd >= 0) {
            dup2(fd, 1);
            dup2(fd, 2);
            close(fd);
        }
        CloseInheritedFiles();
        execv(args[0], args.data());
        _exit(127);
    }
}

ChildProcess::~ChildProcess()
{
    Stop();
}

void ChildProcess::Stop()
{
    if (m_pid <= 0)
        return;
    kill(m_pid, SIGTERM);
    // A server that does not end on SIGTERM must not hold the test.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    int status = 0;
    while (waitpid(m_pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() >= deadline) {
            kill(m_pid, SIGKILL);
            while (waitpid(m_pid, &status, 0) < 0 && errno == EINTR) {
            }
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    m_pid = -1;
}

// The inodes of the IPv4 sockets that listen on the port, from /proc/net/tcp
// ("sl local_address rem_address st ... inode", addresses as hex "IP:PORT",
// state 0A listening).
static std::set<std::string> ListeningSockets(int port)
{
    char suffix[8];
    std::snprintf(suffix, sizeof suffix, ":%04X", port);
    std::set<std::string> inodes;
    std::ifstream table("/proc/net/tcp");
    std::string line;
    std::getline(table, line); // the heading
    while (std::getline(table, line)) {
        std::istringstream fields(line);
        std::string slot, local, remote, state, queues, timer, retransmits, uid, timeout, inode;
        fields >> slot >> local >> remote >> state >> queues >> timer >> retransmits >> uid >> timeout >> inode;
        if (state == "0A" && local.size() > 5 && local.compare(local.size() - 5, 5, suffix) == 0)
            inodes.insert(inode);
    }
    return inodes;
}

// Whether the process itself listens on the port: another program that took
// the port answers there too, and its answers are not the server's.
static bool ListensOn(pid_t pid, int port)
{
    const std::set<std::string> inodes = ListeningSockets(port);
    if (inodes.empty())
        return false;
    // The program may end while its files are read: every step takes the
    // error code, none throws.
    std::error_code error;
    std::filesystem::directory_iterator fd("/proc/" + std::to_string(pid) + "/fd", error);
    for (; !error && fd != std::filesystem::directory_iterator(); fd.increment(error)) {
        std::error_code unreadable;
        const std::string target = std::filesystem::read_symlink(fd->path(), unreadable).string();
        if (target.rfind("socket:[", 0) == 0 && inodes.count(target.substr(8, target.size() - 9)) != 0)
            return true;
    }
    return false;
}

void ChildProcess::WaitForPort(int port)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < deadline) {
        if (ListensOn(m_pid, port))
            return;
        int status = 0;
        if (waitpid(m_pid, &status, WNOHANG) == m_pid) {
            m_pid = -1; // reaped: nothing left to stop
            std::ifstream log(m_logFile);
            throw std::runtime_error("test server ended early: " +
                                     std::string(std::istreambuf_iterator<char>(log), {}));
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    throw std::runtime_error("test server did not listen on its port");
}

// Binds port (0: any) on 127.0.0.1 for a moment; the port bound, or 0.
static int TryBind(int port)
{
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    int bound = 0;
    if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
        socklen_t length = sizeof address;
        getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
        bound = ntohs(address.sin_port);
    }
    close(fd);
    return bound;
}

// The lowest port the system hands out by itself (32768 unless set otherwise).
static int EphemeralPortStart()
{
    std::ifstream range("/proc/sys/net/ipv4/ip_local_port_range");
    int low = 32768;
    range >> low;
    return low;
}

int FindFreePort()
{
    static std::mt19937 random(std::random_device{}());
    const int high = EphemeralPortStart();
    if (high > 11000) {
        std::uniform_int_distribution<int> pick(10000, high - 1);
        for (int attempt = 0; attempt < 100; ++attempt) {
            if (const int port = TryBind(pick(random)))
                return port;
        }
    }
    return TryBind(0);
}

int StartOnFreePort(const std::function<void(int port)>& start)
{
    for (int attempt = 1;; ++attempt) {
        const int port = FindFreePort();
        try {
            start(port);
            return port;
        } catch (const std::runtime_error&) {
            if (attempt == 5)
                throw;
        }
    }
}

std::string ServerScript(const std::string& name)
{
    return std::string(SW_SOURCE_DIR) + "/tests/support/servers/" + name;
}
