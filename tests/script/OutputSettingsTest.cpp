/*
 * Checks how output, player, encoder and duration settings pass between a profile and their
 * structs. Each test uses a MemoryProfile, so nothing outlives it, and loading from an empty one
 * yields the built-in defaults. Player settings and durations are also merged: a value already set
 * wins, and the profile fills the gaps. The encoder password is read from its stored form but is
 * not saved again.
 */
#include "base/MemoryProfile.h"
#include "model/RecordKind.h"
#include "script/DurationSettings.h"
#include "script/EncoderSettings.h"
#include "script/PlayerDefaults.h"
#include "script/ScriptSettings.h"

#include <gtest/gtest.h>

TEST(OutputSettings, FreshProfileGivesTheDefaults)
{
    const MemoryProfile profile;
    const ScriptSettings script = LoadScriptSettings(profile);
    EXPECT_EQ(script.indent, 3);
    EXPECT_EQ(script.timeFormat, 1);
    EXPECT_EQ(script.verbose, 1);
    EXPECT_EQ(script.useName, 1);
    EXPECT_EQ(script.genRAM, 1);

    EXPECT_EQ(LoadPlayerDefaults(profile), (PlayerDefaults{320, 213, 0, 40000}));
    EXPECT_EQ(LoadPlayDim(profile), 0);

    const EncoderSettings encoder = LoadEncoderSettings(profile);
    EXPECT_EQ(encoder.port, 4040);
    EXPECT_TRUE(encoder.server.empty());
    EXPECT_TRUE(encoder.password.IsEmpty());
}

TEST(OutputSettings, ScriptSettingsRoundTripUnderTheirKeys)
{
    MemoryProfile profile;
    // Each value differs from its default (1, 1, 3, 1, 1), so a setting lost on the way would come
    // back as the default and fail the comparison. The third is the indent.
    SaveScriptSettings(profile, ScriptSettings{0, 0, 10, 0, 0});
    // The fallback of -1 is no value saved here, so a missing key can't pass for a stored one.
    EXPECT_EQ(profile.GetProfileInt("Script", "Indent", -1), 10);
    EXPECT_EQ(profile.GetProfileInt("Script", "UseName", -1), 0);
    EXPECT_EQ(LoadScriptSettings(profile), (ScriptSettings{0, 0, 10, 0, 0}));
}

// The document's height of 100 outranks the profile's 480, while width, background and bitrate are
// filled in. The address is not kept in the profile, so it stays empty.
TEST(OutputSettings, PlayerFieldsFallBackToTheProfileOnlyWhenUnset)
{
    MemoryProfile profile;
    PlayerSettings confirmed;
    confirmed.width = 640;
    confirmed.height = 480;
    confirmed.background = 0xFF0000;
    confirmed.bitrate = 64000;
    confirmed.url = "http://example.com/";
    SavePlayerDefaults(profile, confirmed);
    EXPECT_FALSE(profile.Contains("Player", "URL"));

    PlayerSettings document; // nothing set
    document.height = 100;
    const PlayerSettings filled = FillUnsetPlayerSettings(document, profile);
    EXPECT_EQ(filled.width, 640);
    EXPECT_EQ(filled.height, 100);
    EXPECT_EQ(filled.background, 0xFF0000);
    EXPECT_EQ(filled.bitrate, 64000);
    EXPECT_EQ(filled.url, "");
}

// Asking needs both PlayDim on and no bitrate. Once the bitrate is set the answer is no, even
// though width and height are still unset.
TEST(OutputSettings, PlayDimAsksOnlyWhileTheBitrateIsUnset)
{
    MemoryProfile profile;
    profile.WriteProfileInt("Editor", "PlayDim", 1);
    PlayerSettings player;
    EXPECT_TRUE(NeedsPlayerAttributes(LoadPlayDim(profile), player));
    player.bitrate = 40000;
    EXPECT_FALSE(NeedsPlayerAttributes(LoadPlayDim(profile), player));
    EXPECT_FALSE(NeedsPlayerAttributes(0, PlayerSettings{}));
}

namespace {
// The stored form: marker, then the password reversed and bit-inverted.
std::string StoredForm(const std::string& password, const std::string& marker = "SWPW")
{
    std::string stored = marker;
    // For example, "x" is 0x78 and is stored as 0x87 after the marker.
    for (auto it = password.rbegin(); it != password.rend(); ++it)
        stored += static_cast<char>(~static_cast<unsigned char>(*it));
    return stored;
}
} // namespace

TEST(OutputSettings, StoredPasswordIsDecodedAndNeverWrittenBack)
{
    for (const std::string& password : {std::string("secret"), std::string("p\xE4ss w0rd"), std::string("x")}) {
        EXPECT_EQ(DecodeStoredPassword(StoredForm(password)).Reveal(), password);
        // The marker's content doesn't matter, just its four bytes. The length is passed because
        // the second byte is zero and would end the string.
        EXPECT_EQ(DecodeStoredPassword(StoredForm(password, std::string("\xFF\x00\x01\x02", 4))).Reveal(), password);
    }
    // The marker alone, or less, is no password (and no read before the start).
    for (const char* stored : {"", "a", "abcd"})
        EXPECT_TRUE(DecodeStoredPassword(stored).IsEmpty()) << stored;

    MemoryProfile profile;
    profile.WriteProfileString("Encoder", "Server", "encoder.example.com");
    profile.WriteProfileInt("Encoder", "Port", 5050);
    profile.WriteProfileString("Encoder", "Username", "ann");
    profile.WriteProfileString("Encoder", "Password", StoredForm("secret"));
    EncoderSettings loaded = LoadEncoderSettings(profile);
    EXPECT_EQ(loaded.password.Reveal(), "secret");
    EXPECT_EQ(loaded.port, 5050);

    // A second, empty profile shows what saving itself writes; the first one still holds the
    // password entry.
    MemoryProfile saved;
    SaveEncoderSettings(saved, loaded);
    EXPECT_EQ(saved.GetProfileString("Encoder", "Server", ""), "encoder.example.com");
    EXPECT_EQ(saved.GetProfileString("Encoder", "Username", ""), "ann");
    EXPECT_FALSE(saved.Contains("Encoder", "Password"));
}

TEST(OutputSettings, DefaultDurations)
{
    MemoryProfile profile;
    const DurationSettings fresh = LoadDurationSettings(profile);
    EXPECT_EQ(fresh, (DurationSettings{10000, 10000, 5000, 5000, 8000, 3000, 3000, 3000, 3000, 10000}));

    DurationSettings changed = fresh;
    changed[DefaultDurations::WipeUp] = 200;
    changed[DefaultDurations::Animate] = 0; // stored as typed
    SaveDurationSettings(profile, changed);
    EXPECT_EQ(profile.GetProfileInt("Duration", "WipeUp", -1), 200);
    EXPECT_EQ(profile.GetProfileInt("Duration", "Animate", -1), 0);

    // Values already held are kept; zeros come from the profile.
    DurationSettings held{};
    held[DefaultDurations::Picture] = 4000;
    const DurationSettings loaded = LoadDurationSettings(profile, held);
    EXPECT_EQ(loaded[DefaultDurations::Picture], 4000);
    EXPECT_EQ(loaded[DefaultDurations::WipeUp], 200);
    // PushUp has no duration of its own here: it takes the one stored for WipeUp. An end mark
    // lasts no time and gets 0.
    EXPECT_EQ(GetDefaultDuration(loaded, RecordKind::PushUp), 200);
    EXPECT_EQ(GetDefaultDuration(loaded, RecordKind::CustomColor), 10000);
    EXPECT_EQ(GetDefaultDuration(loaded, RecordKind::EndMark), 0);
}
