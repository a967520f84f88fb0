/*
 * Moves remote publishing values between the profile and plain structs through key tables; the
 * method is normalized first because it names the section its fields live in.
 */
#include "publish/RemoteSettings.h"

std::string NormalizeMethod(const std::string& value)
{
    return value == kFtpMethod ? kFtpMethod : kDavMethod;
}

RemoteFields LoadRemoteFields(const Profile& profile, const std::string& rememberedPassword)
{
    RemoteFields fields;
    // A missing key gives "FTP", while any other stored text, even "ftp", becomes "DAV".
    fields.method = NormalizeMethod(profile.GetProfileString(kSettingsSection, kTransferKey, kFtpMethod));
    LoadSettings(profile, kRemoteFieldKeys, fields, fields.method);
    fields.password = rememberedPassword;
    return fields;
}

void SaveRemoteFields(Profile& profile, const RemoteFields& fields)
{
    const std::string method = NormalizeMethod(fields.method);
    profile.WriteProfileString(kSettingsSection, kTransferKey, method);
    SaveSettings(profile, kRemoteFieldKeys, fields, method);
}

RemoteSettings LoadRemoteSettings(const Profile& profile)
{
    RemoteSettings settings;
    LoadSettings(profile, kRemoteKeys, settings);
    return settings;
}
