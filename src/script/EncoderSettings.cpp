#include "script/EncoderSettings.h"

#include "base/Profile.h"

namespace {
constexpr std::size_t kMarkerLength = 4;
}

EncoderSettings LoadEncoderSettings(const Profile& profile)
{
    EncoderSettings settings;
    settings.server = profile.GetProfileString(kEncoderSection, kEncoderServerKey, "");
    settings.port = profile.GetProfileInt(kEncoderSection, kEncoderPortKey, settings.port);
    settings.filename = profile.GetProfileString(kEncoderSection, kEncoderFilenameKey, "");
    settings.username = profile.GetProfileString(kEncoderSection, kEncoderUsernameKey, "");
    settings.password = DecodeStoredPassword(profile.GetProfileString(kEncoderSection, kEncoderPasswordKey, ""));
    return settings;
}

void SaveEncoderSettings(Profile& profile, const EncoderSettings& settings)
{
    profile.WriteProfileString(kEncoderSection, kEncoderServerKey, settings.server);
    profile.WriteProfileInt(kEncoderSection, kEncoderPortKey, settings.port);
    profile.WriteProfileString(kEncoderSection, kEncoderFilenameKey, settings.filename);
    profile.WriteProfileString(kEncoderSection, kEncoderUsernameKey, settings.username);
}

SecretText DecodeStoredPassword(const std::string& stored)
{
    if (stored.size() <= kMarkerLength)
        return SecretText();
    std::string text(stored.rbegin(), stored.rend() - kMarkerLength);
    for (char& c : text)
        c = static_cast<char>(~static_cast<unsigned char>(c));
    return SecretText(std::move(text));
}
