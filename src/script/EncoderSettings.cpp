/*
 * Loads and saves the encoder settings through the kEncoderKeys table; the password is handled
 * outside that table, so saving leaves it out.
 */
#include "script/EncoderSettings.h"

namespace {
constexpr std::size_t kMarkerLength = 4;
}

EncoderSettings LoadEncoderSettings(const Profile& profile)
{
    EncoderSettings settings;
    LoadSettings(profile, kEncoderKeys, settings);
    settings.password = DecodeStoredPassword(profile.GetProfileString("Encoder", "Password", ""));
    return settings;
}

void SaveEncoderSettings(Profile& profile, const EncoderSettings& settings)
{
    SaveSettings(profile, kEncoderKeys, settings);
}

SecretText DecodeStoredPassword(const std::string& stored)
{
    if (stored.size() <= kMarkerLength)
        return SecretText();
    // Reading backwards and stopping four short of the front drops the marker: "abcdXY" gives "YX"
    // before the inversion.
    std::string text(stored.rbegin(), stored.rend() - kMarkerLength);
    for (char& c : text)
        c = static_cast<char>(~static_cast<unsigned char>(c));
    return SecretText(std::move(text));
}
