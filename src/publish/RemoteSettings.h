#pragma once

#include "base/SettingsTable.h"
#include "publish/RemotePublishData.h"

#include <string>

// Profile values of remote publishing. The password is never among them.
inline constexpr const char* kSettingsSection = "Settings";
inline constexpr const char* kTransferKey = "Transfer"; // "FTP" or "DAV"
inline constexpr const char* kFtpMethod = "FTP";
inline constexpr const char* kDavMethod = "DAV";
inline constexpr const char* kServerKey = "Server";
inline constexpr const char* kDirKey = "Dir";
inline constexpr const char* kUserKey = "User";

// The dialog's fields kept in the section of their method ("FTP" or "DAV").
inline constexpr SettingKey<RemoteFields> kRemoteFieldKeys[] = {
    {nullptr, kServerKey, &RemoteFields::server},
    {nullptr, kDirKey, &RemoteFields::directory},
    {nullptr, kUserKey, &RemoteFields::user},
};

// Values of remote publishing that no dialog field shows.
struct RemoteSettings {
    int passive = 0;     // non-zero: FTP in passive mode, where active mode cannot work
    int connections = 8; // WebDAV uploads at once; FTP always uses one connection
    int web = 1;         // non-zero: index.html and realpix.js go beside the script, so the folder plays in a browser
};

inline constexpr SettingKey<RemoteSettings> kRemoteKeys[] = {
    {kFtpMethod, "Passive", &RemoteSettings::passive},
    {"Publish", "Connections", &RemoteSettings::connections, 1, 8},
    {"Publish", "Web", &RemoteSettings::web},
};

// Missing keys take the defaults above.
RemoteSettings LoadRemoteSettings(const Profile& profile);

// The dialog's fields as it opens: the last method and that method's values,
// with the remembered password.
RemoteFields LoadRemoteFields(const Profile& profile, const std::string& rememberedPassword);
// OK: the method and the section of the method; not the password.
void SaveRemoteFields(Profile& profile, const RemoteFields& fields);
// "FTP" when the value is exactly that, "DAV" otherwise.
std::string NormalizeMethod(const std::string& value);
