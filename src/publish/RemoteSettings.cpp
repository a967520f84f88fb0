#include "publish/RemoteSettings.h"

#include "base/Profile.h"

std::string NormalizeMethod(const std::string& value)
{
    return value == kFtpMethod ? kFtpMethod : kDavMethod;
}

RemoteFields LoadRemoteFields(const Profile& profile, const std::string& rememberedPassword)
{
    RemoteFields fields;
    fields.method = NormalizeMethod(profile.GetProfileString(kSettingsSection, kTransferKey, kFtpMethod));
    fields.server = profile.GetProfileString(fields.method, kServerKey, "");
    fields.directory = profile.GetProfileString(fields.method, kDirKey, "");
    fields.user = profile.GetProfileString(fields.method, kUserKey, "");
    fields.password = rememberedPassword;
    return fields;
}

void SaveRemoteFields(Profile& profile, const RemoteFields& fields)
{
    const std::string method = NormalizeMethod(fields.method);
    profile.WriteProfileString(kSettingsSection, kTransferKey, method);
    profile.WriteProfileString(method, kServerKey, fields.server);
    profile.WriteProfileString(method, kDirKey, fields.directory);
    profile.WriteProfileString(method, kUserKey, fields.user);
}
