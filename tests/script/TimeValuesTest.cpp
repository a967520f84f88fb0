/*
 * Checks how times in milliseconds become script text and duration text, how typed durations are
 * read back, and how the generation time is written. Formatting and parsing durations must not
 * depend on the user's locale, whereas the generation time must follow it. The locale tests
 * therefore compile a German locale and switch one category at a time. Locale, LOCPATH and time
 * zone belong to the whole process, so each test puts back what it changed.
 */
#include "model/TimeValues.h"

#include "support/PinnedClock.h"
#include "support/TempDir.h"
#include "support/TimeZoneScope.h"

#include <gtest/gtest.h>

#include <climits>
#include <clocale>
#include <cstdlib>
#include <string>

TEST(TimeValues, ScriptTimeInBothForms)
{
    // Format 1 prints the plain milliseconds; other values give seconds with three decimals. The
    // sign needs care: -7 divided by 1000 is 0 in whole numbers, which would lose the minus of
    // "-0.007". INT_MIN has no positive counterpart in int, so its digits can't come from simply
    // negating it.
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
    // Digits past the first decimal are cut, not rounded, and toward zero on both sides: 1999
    // gives "1.9" and -1999 gives "-1.9". A small negative value keeps its sign, so -50 reads
    // "-0.0".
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
    // The longest valid start of the text counts and the rest is ignored, so "2.5s" is 2500 and an
    // unfinished exponent such as "2e+" is 2000. Unlike strtod, hex, inf and nan are not accepted:
    // "0x10" stops after the 0. Results beyond int are clamped, as 9999999 seconds would be
    // 9999999000 ms.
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
    // Whole tenths must come back exactly. A value like 32.3 has no exact binary form, so parsing
    // has to round to the nearest millisecond rather than cut. The check after the loop shows the
    // loss for other values: 1999 becomes "1.9" and returns as 1900.
    for (int ms = -3000; ms <= 200000; ms += 100)
        ASSERT_EQ(ParseDurationText(FormatDurationText(ms)), ms) << ms;
    EXPECT_EQ(ParseDurationText(FormatDurationText(1999)), 1900);
}

// A German locale (decimal comma, day.month.year), compiled into a temporary
// folder so the test needs no installed locale.
class GermanLocale : public ::testing::Test {
protected:
    // Runs once for all tests of the fixture, so they share one compiled locale. If localedef is
    // missing or fails, s_ready stays false and the tests skip instead of failing.
    static void SetUpTestSuite()
    {
        s_dir = new TempDir;
        const std::string command =
            "localedef -i de_DE -f UTF-8 '" + s_dir->File("de_DE.UTF-8").string() + "' >/dev/null 2>&1";
        s_ready = std::system(command.c_str()) == 0;
    }
    static void TearDownTestSuite()
    {
        delete s_dir;
        s_dir = nullptr;
    }
    // Switches one category to German for the test; false when there is none.
    bool Use(int category)
    {
        if (!s_ready)
            return false;
        // Set before anything is changed, so TearDown restores the locale and LOCPATH even if the
        // switch below fails.
        m_category = category;
        // A null locale only asks for the current name. The text is copied because a later
        // setlocale call may overwrite the returned buffer.
        m_old = std::setlocale(category, nullptr);
        const char* oldPath = std::getenv("LOCPATH");
        m_oldPath = oldPath ? oldPath : "";
        // The C library searches this folder for locales, so it must be set before the German one
        // is requested.
        setenv("LOCPATH", s_dir->Path().string().c_str(), 1);
        return std::setlocale(category, "de_DE.UTF-8") != nullptr;
    }
    void TearDown() override
    {
        // Still -1 when Use gave up early, in which case there is nothing to restore.
        if (m_category < 0)
            return;
        std::setlocale(m_category, m_old.c_str());
        if (m_oldPath.empty())
            unsetenv("LOCPATH");
        else
            setenv("LOCPATH", m_oldPath.c_str(), 1);
    }

    static inline TempDir* s_dir = nullptr;
    static inline bool s_ready = false;
    int m_category = -1;
    std::string m_old;
    std::string m_oldPath;
};

TEST_F(GermanLocale, DurationTextIgnoresTheNumericLocale)
{
    if (!Use(LC_NUMERIC))
        GTEST_SKIP() << "localedef could not make a German locale";
    // Proves that the switch took effect; without it the checks below would pass under any locale
    // with a decimal point.
    ASSERT_EQ(std::strtod("32,3", nullptr), 32.3); // the C library now reads a comma
    EXPECT_EQ(ParseDurationText("32.3"), 32300);
    // The comma ends the number even here, leaving 32 seconds.
    EXPECT_EQ(ParseDurationText("32,3"), 32000);
    EXPECT_EQ(FormatDurationText(32300), "32.3");
    EXPECT_EQ(FormatScriptTime(1500, 0), "1.500");
}

TEST_F(GermanLocale, GenerationTimeFollowsTheUsersDateForm)
{
    if (!Use(LC_TIME))
        GTEST_SKIP() << "localedef could not make a German locale";
    TimeZoneScope utc("UTC");
    const PinnedClock clock(1101220630);
    EXPECT_EQ(FormatGenerationTime(), "23.11.2004 14:37:10");
}

TEST(TimeValues, GenerationTimeIsNowInLocalTime)

{
    const std::string old = std::setlocale(LC_TIME, nullptr);
    std::setlocale(LC_TIME, "C");
    const PinnedClock clock(1101220630); // 2004-11-23 14:37:10 UTC
    {
        // Each zone has its own block, so the first is undone before the next begins. Berlin is
        // one hour ahead of UTC in November, which turns 14:37:10 into 15:37:10.
        TimeZoneScope utc("UTC");
        EXPECT_EQ(FormatGenerationTime(), "11/23/04 14:37:10");
    }
    {
        TimeZoneScope berlin(kBerlinZone);
        EXPECT_EQ(FormatGenerationTime(), "11/23/04 15:37:10");
    }
    // Reached even after a mismatch, because EXPECT_EQ lets the test go on where ASSERT_EQ would
    // return and leave the locale changed.
    std::setlocale(LC_TIME, old.c_str());
}
