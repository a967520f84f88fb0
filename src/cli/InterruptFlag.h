#pragma once

#include <csignal>

// While one lives, SIGINT and SIGTERM only raise a flag that long work checks
// between steps, so it can stop and clean up; the earlier handlers come back
// when it goes.
class InterruptFlag {
public:
    InterruptFlag();
    ~InterruptFlag();
    InterruptFlag(const InterruptFlag&) = delete;
    InterruptFlag& operator=(const InterruptFlag&) = delete;

    // True once either signal arrived.
    bool IsRaised() const;

private:
    struct sigaction m_oldInterrupt {};
    struct sigaction m_oldTerminate {};
};
