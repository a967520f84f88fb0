#pragma once

#include <csignal>
#include <iterator>

// While one lives, SIGINT, SIGTERM, SIGHUP (the terminal closed) and SIGQUIT
// only raise a flag that long work checks between steps, so it can stop and
// clean up; the earlier handlers come back when it goes.
class InterruptFlag {
public:
    InterruptFlag();
    ~InterruptFlag();
    InterruptFlag(const InterruptFlag&) = delete;
    InterruptFlag& operator=(const InterruptFlag&) = delete;

    // True once any of the signals arrived.
    bool IsRaised() const;

private:
    static constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
    struct sigaction m_old[std::size(kSignals)]{};
};
