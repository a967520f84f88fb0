#pragma once

#include "base/SettingsTable.h"

// How the script writer lays out a script and whether publishing writes a
// metafile: the "Script" section of the profile.
struct ScriptSettings {
    int useName = 1;    // non-zero: palette colours by name
    int verbose = 1;    // non-zero: explanatory comments
    int indent = 3;     // blanks per level, 0 to 10
    int timeFormat = 1; // 1 milliseconds, anything else dd:hh:mm:ss.xyz
    int genRAM = 1;     // non-zero: a metafile after publishing

    bool operator==(const ScriptSettings&) const = default;
};

inline constexpr SettingKey<ScriptSettings> kScriptKeys[] = {
    {"Script", "Indent", &ScriptSettings::indent},   {"Script", "TimeFormat", &ScriptSettings::timeFormat},
    {"Script", "Verbose", &ScriptSettings::verbose}, {"Script", "UseName", &ScriptSettings::useName},
    {"Script", "GenRAM", &ScriptSettings::genRAM},
};

// Missing keys take the defaults above.
ScriptSettings LoadScriptSettings(const Profile& profile);
// Writes every key.
void SaveScriptSettings(Profile& profile, const ScriptSettings& settings);
