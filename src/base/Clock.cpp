/*
 * Tells the time from the first source that has one: the pinned value, then SOURCE_DATE_EPOCH,
 * then the system clock. Now and NowFileTime follow the same order, so they agree on a fixed
 * instant.
 */
#include "base/Clock.h"

#include <chrono>
#include <cstdlib>
#include <limits>
#include <string>

namespace {

std::optional<std::int64_t>& FixedNow()
{
    static std::optional<std::int64_t> fixed;
    return fixed;
}

// Seconds between 1601-01-01 and 1970-01-01.
constexpr std::int64_t kEpochDifference = 11644473600LL;
constexpr std::int64_t kTicksPerSecond = 10000000LL;

std::optional<std::int64_t> SourceDateEpoch()
{
    const char* text = std::getenv("SOURCE_DATE_EPOCH");
    if (text == nullptr || *text == '\0')
        return std::nullopt;
    char* end = nullptr;
    const long long value = std::strtoll(text, &end, 10);
    // The whole text must be a number: "12x" counts as not set.
    if (end == nullptr || *end != '\0')
        return std::nullopt;
    return value;
}

} // namespace

std::int64_t Clock::Now()
{
    if (FixedNow())
        return *FixedNow();
    if (auto epoch = SourceDateEpoch())
        return *epoch;
    using namespace std::chrono;
    return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

std::int64_t Clock::NowFileTime()
{
    // Fixed instants are whole seconds, so converting Now loses nothing; only the system clock has
    // finer ticks to keep.
    if (FixedNow() || SourceDateEpoch())
        return ToFileTime(Now());
    using namespace std::chrono;
    // A tick is 100 ns, so one second, 1000000000 ns, makes 10000000 ticks.
    const auto ticks = duration_cast<nanoseconds>(system_clock::now().time_since_epoch()).count() / 100;
    return ticks + kEpochDifference * kTicksPerSecond;
}

void Clock::SetFixedNow(std::optional<std::int64_t> seconds)
{
    FixedNow() = seconds;
}

std::optional<std::int64_t> Clock::GetFixedNow()
{
    return FixedNow();
}

std::int64_t Clock::ToFileTime(std::int64_t seconds)
{
    // SOURCE_DATE_EPOCH may name any second; beyond the range of a file time
    // it is kept at the nearest end.
    constexpr std::int64_t highest = std::numeric_limits<std::int64_t>::max() / kTicksPerSecond - kEpochDifference;
    constexpr std::int64_t lowest = std::numeric_limits<std::int64_t>::min() / kTicksPerSecond - kEpochDifference;
    // Tested before the arithmetic, so neither the sum nor the product below can overflow. The
    // upper bound is 922337203685 - 11644473600 = 910692730085 seconds.
    if (seconds > highest)
        return std::numeric_limits<std::int64_t>::max();
    if (seconds < lowest)
        return std::numeric_limits<std::int64_t>::min();
    // Second 0 becomes 116444736000000000.
    return (seconds + kEpochDifference) * kTicksPerSecond;
}

std::int64_t Clock::FromFileTime(std::int64_t fileTime)
{
    // The division drops the part of a second: 116444736015000000 gives 11644473601, hence second
    // 1.
    return fileTime / kTicksPerSecond - kEpochDifference;
}
