/*
 * Loads and saves a struct through a table that ties a section and key to each member. Values go
 * through an in-memory profile, so a test can set or read a stored entry directly.
 */
#include "base/SettingsTable.h"
#include "base/MemoryProfile.h"

#include <gtest/gtest.h>

namespace {

struct Sample {
    int count = 4;
    int level = 0;
    std::string name = "none";
    std::string server;
};

// A row may end with the lowest and highest value allowed. A null section stands for the one
// passed to LoadSettings or SaveSettings.
constexpr SettingKey<Sample> kSampleKeys[] = {
    {"Fixed", "Count", &Sample::count, 1, 8},
    {"Fixed", "Level", &Sample::level},
    {"Fixed", "Name", &Sample::name},
    {nullptr, "Server", &Sample::server},
};

} // namespace

TEST(SettingsTable, MissingKeysKeepTheDefaultsAndNumbersStayInRange)
{
    MemoryProfile profile;
    Sample loaded;
    LoadSettings(profile, kSampleKeys, loaded, "FTP");
    EXPECT_EQ(loaded.count, 4);
    EXPECT_EQ(loaded.name, "none");
    EXPECT_EQ(loaded.server, "");

    // Pairs of the stored number and the one loaded: within 1 to 8 it stays, while 9 becomes 8 and
    // -5 becomes 1.
    for (const auto& [stored, held] : {std::pair{0, 1}, {1, 1}, {8, 8}, {9, 8}, {-5, 1}}) {
        profile.WriteProfileInt("Fixed", "Count", stored);
        LoadSettings(profile, kSampleKeys, loaded, "FTP");
        EXPECT_EQ(loaded.count, held) << stored;
    }
    profile.WriteProfileInt("Fixed", "Level", -7); // no range: as stored
    LoadSettings(profile, kSampleKeys, loaded, "FTP");
    EXPECT_EQ(loaded.level, -7);
}

TEST(SettingsTable, SavedValuesComeBackAndTheSectionGivenFillsTheBlankOne)
{
    MemoryProfile profile;
    const Sample saved{6, 2, "show", "host:21"};
    SaveSettings(profile, kSampleKeys, saved, "FTP");
    EXPECT_EQ(profile.GetProfileInt("Fixed", "Count", 0), 6);
    EXPECT_EQ(profile.GetProfileString("Fixed", "Name", ""), "show");
    EXPECT_EQ(profile.GetProfileString("FTP", "Server", ""), "host:21");
    EXPECT_FALSE(profile.Contains("DAV", "Server"));

    Sample loaded;
    LoadSettings(profile, kSampleKeys, loaded, "FTP");
    EXPECT_EQ(loaded.count, 6);
    EXPECT_EQ(loaded.level, 2);
    EXPECT_EQ(loaded.name, "show");
    EXPECT_EQ(loaded.server, "host:21");
    // Nothing was saved under "DAV", so the server loaded from "FTP" just before stays, not the
    // struct's default.
    LoadSettings(profile, kSampleKeys, loaded, "DAV");
    EXPECT_EQ(loaded.server, "host:21") << "a missing key keeps what the struct held";
}
