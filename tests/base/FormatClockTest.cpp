/*
 * Tests text formatting, the clock with its ways of being pinned, file time conversion and the
 * program's version number. The clock's pinned value and the environment variable are shared by
 * the whole process, so each test puts them back before it ends.
 */
#include "base/Clock.h"
#include "base/Format.h"
#include "base/Version.h"
#include "support/PinnedClock.h"
#include "support/Portable.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <limits>

TEST(Format, UsesPrintfFormatsVerbatim)
{
    EXPECT_EQ(Format("Rec %d", 3), "Rec 3");
    EXPECT_EQ(Format("#%02X%02X%02X", 255, 128, 0), "#FF8000");
    EXPECT_EQ(Format("%s", ""), "");
    // A long result must come back whole, not cut to a buffer's size.
    EXPECT_EQ(Format("%s", std::string(5000, 'x').c_str()).size(), 5000u);
}

TEST(Clock, HonoursSourceDateEpochAndFixedNow)
{
    setenv("SOURCE_DATE_EPOCH", "1700000000", 1);
    EXPECT_EQ(Clock::Now(), 1700000000);
    EXPECT_EQ(Clock::NowFileTime(), Clock::ToFileTime(1700000000));
    // The variable is still set here, so 42 shows that a fixed time wins over it.
    Clock::SetFixedNow(42);
    EXPECT_EQ(Clock::Now(), 42);
    Clock::SetFixedNow(std::nullopt);
    unsetenv("SOURCE_DATE_EPOCH");
    EXPECT_GT(Clock::Now(), 1700000000);
}

TEST(Clock, ConvertsFileTimes)
{
    // 1970-01-01 is 116444736000000000 in FILETIME units.
    EXPECT_EQ(Clock::ToFileTime(0), 116444736000000000LL);
    // File times count units of 100 nanoseconds, ten million to a second, so 61 seconds add
    // 610000000.
    EXPECT_EQ(Clock::FromFileTime(116444736000000000LL + 10000000LL * 61), 61);
    // Seconds beyond what a file time can hold stay at its ends.
    EXPECT_EQ(Clock::ToFileTime(std::numeric_limits<std::int64_t>::max()), std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(Clock::ToFileTime(std::numeric_limits<std::int64_t>::min()), std::numeric_limits<std::int64_t>::min());
    // This many seconds fits in 64 bits, but not once multiplied by ten million.
    setenv("SOURCE_DATE_EPOCH", "99999999999999999", 1);
    EXPECT_EQ(Clock::NowFileTime(), std::numeric_limits<std::int64_t>::max());
    unsetenv("SOURCE_DATE_EPOCH");
}

TEST(Version, NumberIsMajorMinorBuild)
{
    EXPECT_EQ(GetProgramVersionNumber(), 67963u);
}

TEST(Clock, PinnedClockGivesTheClockBackAsItWas)
{
    {
        PinnedClock outer(10);
        {
            PinnedClock inner(20);
            EXPECT_EQ(Clock::Now(), 20);
            inner.Set(30);
            EXPECT_EQ(Clock::NowFileTime(), Clock::ToFileTime(30));
        }
        // The inner pin restores 10, the value it found, even though Set changed its own in
        // between.
        EXPECT_EQ(Clock::Now(), 10);
    }
    EXPECT_FALSE(Clock::GetFixedNow());
}
