#pragma once

#include <QThreadPool>

#include <algorithm>
#include <thread>

// A pool of the job runner's own, for jobs that must not wait behind the
// others of the global pool (thumbnails read from a slow disk) or that
// tests hold.
class JobPool : public QThreadPool {
public:
    using QThreadPool::QThreadPool;

    // The threads the machine runs at once, at least one.
    static int MachineThreads() { return std::max(1, int(std::thread::hardware_concurrency())); }
};
