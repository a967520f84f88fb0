#pragma once

#include "base/SettingsTable.h"
#include "script/SecretText.h"

#include <string>

// The "Encoder" section. The view loads it; nothing else reads it and its
// menu command stays disabled.
struct EncoderSettings {
    std::string server;
    int port = 4040;
    std::string filename;
    std::string username;
    SecretText password; // decoded, in memory only
};

// The keys written back; "Encoder"/"Password" is only read.
inline constexpr SettingKey<EncoderSettings> kEncoderKeys[] = {
    {"Encoder", "Server", &EncoderSettings::server},
    {"Encoder", "Port", &EncoderSettings::port},
    {"Encoder", "Filename", &EncoderSettings::filename},
    {"Encoder", "Username", &EncoderSettings::username},
};

// Reads the five values; a stored password is decoded on the way in.
EncoderSettings LoadEncoderSettings(const Profile& profile);
// Writes server, port, file name and user name. The password is never
// written: the stored form only hides it from a casual look, which is no
// protection at all.
void SaveEncoderSettings(Profile& profile, const EncoderSettings& settings);

// Older profiles keep the password as a four-character marker, then the
// password reversed with every byte's bits inverted. Decoding drops the
// marker, reverses and inverts; a value of four characters or fewer is empty.
SecretText DecodeStoredPassword(const std::string& stored);
