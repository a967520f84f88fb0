#include "model/TimeStamp.h"

#include "support/TimeZoneScope.h"

#include <gtest/gtest.h>

#include <ctime>

namespace {

std::uint32_t Packed(int month, int day, int hour, int minute, int second)
{
    return (std::uint32_t(month & 7) << 21) | (std::uint32_t(day) << 16) | (std::uint32_t(hour) << 11) |
           (std::uint32_t(minute) << 5) | std::uint32_t(second / 2);
}

} // namespace

TEST(TimeStamp, DefaultStampIsLocalNewYearsDayPlusOneIn1980)
{
    EXPECT_EQ(DefaultStamp(), 315619200);
    EXPECT_TRUE(IsDefaultStamp(315619200));
    {
        TimeZoneScope berlin(kBerlinZone);
        EXPECT_EQ(DefaultStamp(), 315619200 - 3600);
        // A stamp made under another zone is no longer the default here.
        EXPECT_FALSE(IsDefaultStamp(315619200));
    }
    EXPECT_EQ(DefaultStamp(), 315619200);
}

TEST(TimeStamp, PackKeepsMonthAndSevenDayAndEvenSeconds)
{
    struct Case {
        const char* what;
        TimeValue stamp; // UTC seconds
        std::uint32_t packed;
        TimeValue unpacked; // UTC seconds
    };
    // clang-format off
    const Case cases[] = {
        // 2004-11-23 14:37:10 -> month 11 AND 7 = 3 -> 2000-03-23 14:37:10
        {"november",   1101220630, 0x7774A5,                  953822230},
        // odd seconds are halved: 14:37:11 comes back as 14:37:10
        {"odd second", 1101220631, 0x7774A5,                  953822230},
        // August packs to month bits 0, which unpacks to 1999-12-15 10:00:00
        {"august",     1092564000, Packed(0, 15, 10, 0, 0),   945252000},
        // 2000-12-31 23:59:58 -> month 12 AND 7 = 4
        {"december",   978307198,  Packed(4, 31, 23, 59, 58), 957225598}, // April 31 = May 1
    };
    // clang-format on
    for (const Case& c : cases) {
        EXPECT_EQ(PackStamp(c.stamp), c.packed) << c.what;
        EXPECT_EQ(UnpackStamp(c.packed), c.unpacked) << c.what;
    }
}

TEST(TimeStamp, AugustStampNeverComparesEqualAgain)
{
    const TimeValue august = 1092564000; // 2004-08-15 10:00:00
    const TimeValue stored = UnpackStamp(PackStamp(august));
    const std::uint32_t repacked = PackStamp(stored);
    EXPECT_EQ((repacked >> 21) & 7, 4u); // December
    EXPECT_NE(repacked, PackStamp(august));
    EXPECT_NE(UnpackStamp(repacked), stored);
}

TEST(TimeStamp, ZeroUnpacksToTheDefaultStamp)
{
    EXPECT_EQ(UnpackStamp(0), DefaultStamp());
    TimeZoneScope berlin(kBerlinZone);
    EXPECT_EQ(UnpackStamp(0), DefaultStamp());
    EXPECT_TRUE(IsDefaultStamp(UnpackStamp(0)));
}

TEST(TimeStamp, PackingUsesLocalTimeWithDaylightSaving)
{
    TimeZoneScope berlin(kBerlinZone);
    // 2004-07-01 12:00:00 in Berlin is 10:00 UTC (summer time).
    const TimeValue summer = 1088683200 - 7200;
    EXPECT_EQ(PackStamp(summer), Packed(7, 1, 12, 0, 0));
    // 2000-07-01 12:00:00 in Berlin, summer time again.
    EXPECT_EQ(UnpackStamp(Packed(7, 1, 12, 0, 0)), 962445600);
    // 2004-11-23 14:37:10 in Berlin is 13:37:10 UTC.
    EXPECT_EQ(PackStamp(1101220630 - 3600), 0x7774A5u);
    EXPECT_EQ(UnpackStamp(0x7774A5), 953822230 - 3600);
}

TEST(TimeStamp, OutOfRangeFieldsAreNormalisedNotRejected)
{
    // Day 0 of month 1 is the last day of December 1999; hour 31 rolls into the next day.
    EXPECT_EQ(UnpackStamp(Packed(1, 0, 0, 0, 0)), 946598400); // 1999-12-31
    EXPECT_EQ(UnpackStamp(Packed(1, 1, 31, 0, 0)), 946684800 + 31 * 3600);
}
