#pragma once

class Profile;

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

inline constexpr const char* kScriptSection = "Script";
inline constexpr const char* kIndentKey = "Indent";
inline constexpr const char* kTimeFormatKey = "TimeFormat";
inline constexpr const char* kVerboseKey = "Verbose";
inline constexpr const char* kUseNameKey = "UseName";
inline constexpr const char* kGenRAMKey = "GenRAM";

// Missing keys take the defaults above.
ScriptSettings LoadScriptSettings(const Profile& profile);
// Writes all five keys.
void SaveScriptSettings(Profile& profile, const ScriptSettings& settings);
