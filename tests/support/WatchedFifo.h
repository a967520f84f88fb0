#pragma once

#include <atomic>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <thread>

// A FIFO for a test of a reader that must refuse it without waiting. Should
// the reader wait in its open or its read anyway, the FIFO is opened for
// writing after `patience` and closed again, over and over, so the reader
// sees its end and the test goes on (and WasWaitedOn() tells it failed)
// instead of hanging.
class WatchedFifo {
public:
    explicit WatchedFifo(std::filesystem::path path, std::chrono::milliseconds patience = std::chrono::seconds(5));
    ~WatchedFifo();
    WatchedFifo(const WatchedFifo&) = delete;
    WatchedFifo& operator=(const WatchedFifo&) = delete;

    const std::filesystem::path& Path() const { return m_path; }
    bool WasWaitedOn() const { return m_waitedOn; }

private:
    void Watch(std::chrono::milliseconds patience);

    std::filesystem::path m_path;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_stop = false;
    std::atomic<bool> m_waitedOn{false};
    std::thread m_watcher;
};
