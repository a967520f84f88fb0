#include "platform/SettingsProfile.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <QSettings>
#include <QString>

#include <fstream>
#include <memory>

namespace {

// Every test keeps its settings in a folder of its own, never in the user's.
class SettingsProfileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, QString::fromStdString(dir.Path().string()));
    }

    // The file QSettings keeps the profile in.
    std::filesystem::path File() const { return dir.File("Oxbeam Software/Slidewright.conf"); }

    TempDir dir;
};

} // namespace

TEST_F(SettingsProfileTest, MissingKeysGiveTheDefault)
{
    const SettingsProfile profile;
    EXPECT_EQ(profile.GetProfileInt("Script", "Indent", 3), 3);
    EXPECT_EQ(profile.GetProfileString("DAV", "Server", "none"), "none");
    EXPECT_FALSE(std::filesystem::exists(File()));
}

TEST_F(SettingsProfileTest, ValuesOutliveTheObjectInTheirSection)
{
    {
        SettingsProfile profile;
        profile.WriteProfileInt("Script", "Indent", -7);
        profile.WriteProfileString("DAV", "Server", "dav.example:8080");
        profile.WriteProfileString("DAV", "User", "J\xC3\xBCrgen"); // UTF-8
        profile.WriteProfileString("DAV", "Dir", "");
        // Read back before anything was written out.
        EXPECT_EQ(profile.GetProfileInt("Script", "Indent", 0), -7);
    }
    ASSERT_TRUE(std::filesystem::exists(File()));
    const SettingsProfile reopened;
    EXPECT_EQ(reopened.GetProfileInt("Script", "Indent", 0), -7);
    EXPECT_EQ(reopened.GetProfileString("DAV", "Server", ""), "dav.example:8080");
    EXPECT_EQ(reopened.GetProfileString("DAV", "User", ""), "J\xC3\xBCrgen");
    // A key that holds an empty text is there: the empty text, not the default.
    EXPECT_EQ(reopened.GetProfileString("DAV", "Dir", "fallback"), "");
    // The same key in another section is another key.
    EXPECT_EQ(reopened.GetProfileString("FTP", "Server", "none"), "none");
}

TEST_F(SettingsProfileTest, NumbersAndTextsMeetInTheFile)
{
    std::filesystem::create_directories(File().parent_path());
    std::ofstream(File()) << "[Conv]\nQual=11\nColBW=grey\n[Settings]\nTransfer=DAV\n";
    const SettingsProfile profile;
    EXPECT_EQ(profile.GetProfileInt("Conv", "Qual", 7), 11);
    EXPECT_EQ(profile.GetProfileString("Conv", "Qual", ""), "11");
    // A text that is no number gives the default.
    EXPECT_EQ(profile.GetProfileInt("Conv", "ColBW", 1), 1);
    EXPECT_EQ(profile.GetProfileString("Settings", "Transfer", "FTP"), "DAV");
}
