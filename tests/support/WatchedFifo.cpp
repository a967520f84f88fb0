#include "support/WatchedFifo.h"

#include <stdexcept>

#ifdef _WIN32

// Windows has no FIFOs: the tests that plant one run on POSIX only.
WatchedFifo::WatchedFifo(std::filesystem::path path, std::chrono::milliseconds) : m_path(std::move(path))
{
    throw std::runtime_error("no FIFO can be made on Windows: " + m_path.string());
}

WatchedFifo::~WatchedFifo() = default;

void WatchedFifo::Watch(std::chrono::milliseconds) {}

#else

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

WatchedFifo::WatchedFifo(std::filesystem::path path, std::chrono::milliseconds patience) : m_path(std::move(path))
{
    if (mkfifo(m_path.c_str(), 0600) != 0)
        throw std::runtime_error("cannot make the FIFO " + m_path.string());
    m_watcher = std::thread([this, patience] { Watch(patience); });
}

WatchedFifo::~WatchedFifo()
{
    {
        const std::lock_guard lock(m_mutex);
        m_stop = true;
    }
    m_wake.notify_all();
    m_watcher.join();
    std::error_code ignored;
    std::filesystem::remove(m_path, ignored);
}

void WatchedFifo::Watch(std::chrono::milliseconds patience)
{
    std::unique_lock lock(m_mutex);
    if (m_wake.wait_for(lock, patience, [this] { return m_stop; }))
        return;
    // A reader is waiting for a writer (or for data): an open for writing
    // succeeds now, and closing it ends the reader's wait with an empty input.
    while (!m_wake.wait_for(lock, std::chrono::milliseconds(50), [this] { return m_stop; })) {
        const int fd = open(m_path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd >= 0) {
            m_waitedOn = true;
            close(fd);
        }
    }
}

#endif
