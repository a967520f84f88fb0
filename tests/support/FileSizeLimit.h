#pragma once

#include <csignal>
#include <cstddef>

#ifdef _WIN32

// Windows has no file size limit for a process; the tests that need one run
// on POSIX only.
class FileSizeLimit {
public:
    explicit FileSizeLimit(std::size_t) {}
};

#else

#include <sys/resource.h>

// While it lives, no file may grow beyond a number of bytes: a write past it
// fails as on a full disk (the signal that would end the process is ignored).
class FileSizeLimit {
public:
    explicit FileSizeLimit(std::size_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &m_saved);
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit small = m_saved;
        small.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &small);
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_saved);
        std::signal(SIGXFSZ, m_oldHandler);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit m_saved{};
    void (*m_oldHandler)(int) = nullptr;
};

#endif
