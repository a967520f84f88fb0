#pragma once

#include "base/Clock.h"

#include <cstdint>
#include <optional>

// Pins the program's clock at a second for the lifetime of the object, and
// gives it back as it was (pinned or not) at the end, also when a test fails
// half-way.
class PinnedClock {
public:
    explicit PinnedClock(std::int64_t seconds) : m_previous(Clock::GetFixedNow()) { Clock::SetFixedNow(seconds); }
    ~PinnedClock() { Clock::SetFixedNow(m_previous); }
    PinnedClock(const PinnedClock&) = delete;
    PinnedClock& operator=(const PinnedClock&) = delete;

    // Moves the pinned clock to another second.
    void Set(std::int64_t seconds) { Clock::SetFixedNow(seconds); }

private:
    std::optional<std::int64_t> m_previous;
};
