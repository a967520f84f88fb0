/*
 * Checks printf-style formatting, the clock with its overrides and FILETIME conversion, and the
 * program version number.
 */
#include "model/Clock.h"
#include "model/Format.h"
#include "model/Version.h"

#include <gtest/gtest.h>

#include <cstdlib>

TEST(Format, UsesPrintfFormatsVerbatim)
{
    EXPECT_EQ(Format("Rec %d", 3), "Rec 3");
    EXPECT_EQ(Format("#%02X%02X%02X", 255, 128, 0), "#FF8000");
    EXPECT_EQ(Format("%s", ""), "");
    EXPECT_EQ(Format("%s", std::string(5000, 'x').c_str()).size(), 5000u);
}

TEST(Clock, HonoursSourceDateEpochAndFixedNow)
{
    setenv("SOURCE_DATE_EPOCH", "1700000000", 1);
    EXPECT_EQ(Clock::Now(), 1700000000);
    EXPECT_EQ(Clock::NowFileTime(), Clock::ToFileTime(1700000000));
    // A fixed time wins over the environment variable, which is still set here. Both must be
    // cleared afterwards, or later tests in the process would see a frozen clock.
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
    // One second is 10,000,000 units of 100 ns.
    EXPECT_EQ(Clock::FromFileTime(116444736000000000LL + 10000000LL * 61), 61);
}

TEST(Version, NumberIsMajorMinorBuild)
{
    EXPECT_EQ(GetProgramVersionNumber(), 67963u);
}
