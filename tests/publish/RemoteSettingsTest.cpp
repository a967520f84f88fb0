/*
 * Checks that each transfer method's fields are kept in the profile section of that method's name,
 * and which section a load then reads.
 */
#include "publish/RemoteSettings.h"

#include "base/MemoryProfile.h"

#include <gtest/gtest.h>

TEST(RemoteSettings, FieldsLiveInTheirMethodsSectionAndPassiveInFtps)
{
    MemoryProfile profile;
    EXPECT_EQ(LoadRemoteSettings(profile).passive, 0);
    profile.WriteProfileInt("FTP", "Passive", 1);
    EXPECT_EQ(LoadRemoteSettings(profile).passive, 1);

    SaveRemoteFields(profile, {"DAV", "dav.example", "pub", "ann", "secret"});
    SaveRemoteFields(profile, {"FTP", "ftp.example", "", "bob", "secret"});
    EXPECT_EQ(profile.GetProfileString("DAV", "Dir", ""), "pub");
    // Both sections exist here, and the load still returns one whole set of fields.
    EXPECT_EQ(LoadRemoteFields(profile, "").server, "ftp.example");
    profile.WriteProfileString("Settings", "Transfer", "DAV");
    const RemoteFields dav = LoadRemoteFields(profile, "");
    EXPECT_EQ(dav.server, "dav.example");
    EXPECT_EQ(dav.user, "ann");
    // The password passed to the save does not come back from the load.
    EXPECT_EQ(dav.password, "");
}
