#include "script/ScriptSettings.h"

#include "base/Profile.h"

ScriptSettings LoadScriptSettings(const Profile& profile)
{
    const ScriptSettings defaults;
    ScriptSettings settings;
    settings.indent = profile.GetProfileInt(kScriptSection, kIndentKey, defaults.indent);
    settings.timeFormat = profile.GetProfileInt(kScriptSection, kTimeFormatKey, defaults.timeFormat);
    settings.verbose = profile.GetProfileInt(kScriptSection, kVerboseKey, defaults.verbose);
    settings.useName = profile.GetProfileInt(kScriptSection, kUseNameKey, defaults.useName);
    settings.genRAM = profile.GetProfileInt(kScriptSection, kGenRAMKey, defaults.genRAM);
    return settings;
}

void SaveScriptSettings(Profile& profile, const ScriptSettings& settings)
{
    profile.WriteProfileInt(kScriptSection, kIndentKey, settings.indent);
    profile.WriteProfileInt(kScriptSection, kTimeFormatKey, settings.timeFormat);
    profile.WriteProfileInt(kScriptSection, kVerboseKey, settings.verbose);
    profile.WriteProfileInt(kScriptSection, kUseNameKey, settings.useName);
    profile.WriteProfileInt(kScriptSection, kGenRAMKey, settings.genRAM);
}
