#include "script/TimeValues.h"

#include "model/Clock.h"
#include "support/TimeZoneScope.h"

#include <gtest/gtest.h>

#include <climits>
#include <clocale>
#include <string>

TEST(TimeValues, ScriptTimeInBothForms)
{
    struct Case {
        int ms;
        int format;
        const char* text;
    };
    // clang-format off
    const Case cases[] = {
        {28000, 1, "28000"}, {0, 1, "0"},  {-5, 1, "-5"},
        {28000, 0, "28.000"}, {1500, 0, "1.500"}, {0, 0, "0.000"}, {125000, 0, "125.000"},
        {61000, 0, "61.000"}, {7, 0, "0.007"},
        {61000, 2, "61.000"}, {1500, -1, "1.500"},           // any format but 1 is seconds
        {-1500, 0, "-1.500"}, {-7, 0, "-0.007"},             // a damaged file's negative duration
        {INT_MIN, 0, "-2147483.648"}, {INT_MAX, 0, "2147483.647"},
    };
    // clang-format on
    for (const Case& c : cases)
        EXPECT_EQ(FormatScriptTime(c.ms, c.format), c.text) << c.ms << " format " << c.format;
}

TEST(TimeValues, DurationTextTruncatesToTenths)
{
    struct Case {
        int ms;
        const char* text;
    };
    // clang-format off
    const Case cases[] = {
        {1999, "1.9"}, {10000, "10.0"}, {50, "0.0"}, {999, "0.9"}, {60000, "60.0"}, {0, "0.0"},
        {1234, "1.2"}, {-1999, "-1.9"}, {-50, "-0.0"}, {INT_MIN, "-2147483.6"},
    };
    // clang-format on
    for (const Case& c : cases)
        EXPECT_EQ(FormatDurationText(c.ms), c.text) << c.ms;
}

TEST(TimeValues, DurationTextReadsLikeTheCLibrary)
{
    struct Case {
        const char* text;
        int ms;
    };
    // clang-format off
    const Case cases[] = {
        {"32.3", 32300}, {"64.1", 64100}, {"128.2", 128200}, {"10.0", 10000}, {"0.1", 100},
        {"", 0}, {"abc", 0}, {" 2.5", 2500}, {"2.5s", 2500}, {"\t\n2.5", 2500},
        {"+3", 3000}, {"-1.5", -1500}, {".5", 500}, {"5.", 5000}, {"-", 0}, {".", 0}, {"+.", 0},
        {"1e3", 1000000}, {"1E-3", 1}, {"2e", 2000}, {"2e+", 2000}, {"0x10", 0}, {"inf", 0}, {"nan", 0},
        {"1,5", 1000}, {"0.0005", 1}, {"0.00049", 0}, {"-0.0005", -1},  // half away from zero
        {"2147483.647", INT_MAX}, {"9999999", INT_MAX}, {"-9999999", INT_MIN}, {"1e400", INT_MAX},
        {"-1e400", INT_MIN}, {"1e-400", 0}, {"0.0000000000000000000000000000000000000000000000000000000000000000"
                                             "000000000000000000000000000000000000000000000000000000000000000000"
                                             "000000000000000000000000000000000000000000000000000000000000000000"
                                             "000000000000000000000000000000000000000000000000000000000000000000"
                                             "000000000000000000000000000000000000000000000000000000000000000000"
                                             "0000000000000000000001", 0},
    };
    // clang-format on
    for (const Case& c : cases)
        EXPECT_EQ(ParseDurationText(c.text), c.ms) << '"' << c.text << '"';
}

TEST(TimeValues, DurationTextRoundTripsInTenths)
{
    for (int ms = -3000; ms <= 200000; ms += 100)
        ASSERT_EQ(ParseDurationText(FormatDurationText(ms)), ms) << ms;
    EXPECT_EQ(ParseDurationText(FormatDurationText(1999)), 1900);
}

TEST(TimeValues, DurationTextIgnoresTheNumericLocale)
{
    // The list always writes a point; a decimal-comma locale must not change that.
    const std::string old = std::setlocale(LC_NUMERIC, nullptr);
    if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8") == nullptr)
        GTEST_SKIP() << "no German locale installed";
    EXPECT_EQ(ParseDurationText("32.3"), 32300);
    EXPECT_EQ(FormatDurationText(32300), "32.3");
    std::setlocale(LC_NUMERIC, old.c_str());
}

TEST(TimeValues, GenerationTimeIsNowInLocalTime)
{
    const std::string old = std::setlocale(LC_TIME, nullptr);
    std::setlocale(LC_TIME, "C");
    Clock::SetFixedNow(1101220630); // 2004-11-23 14:37:10 UTC
    {
        TimeZoneScope utc("UTC");
        EXPECT_EQ(FormatGenerationTime(), "11/23/04 14:37:10");
    }
    {
        TimeZoneScope berlin(kBerlinZone);
        EXPECT_EQ(FormatGenerationTime(), "11/23/04 15:37:10");
    }
    Clock::SetFixedNow(std::nullopt);
    std::setlocale(LC_TIME, old.c_str());
}
