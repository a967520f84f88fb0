#pragma once

#include <cstdint>
#include <optional>

// The one source of "now" for the whole program. When SOURCE_DATE_EPOCH is set
// (reproducible builds, tests), every "now" is that instant.
class Clock {
public:
    // Seconds since 1970-01-01 00:00:00 UTC.
    static std::int64_t Now();

    // Now as a FILETIME: 100 ns units since 1601-01-01 00:00:00 UTC.
    static std::int64_t NowFileTime();

    // Tests may pin the clock; std::nullopt returns to the environment / system.
    static void SetFixedNow(std::optional<std::int64_t> seconds);
    static std::optional<std::int64_t> GetFixedNow();

    // Converts between seconds since 1970 and FILETIME units.
    static std::int64_t ToFileTime(std::int64_t seconds);
    static std::int64_t FromFileTime(std::int64_t fileTime);
};
