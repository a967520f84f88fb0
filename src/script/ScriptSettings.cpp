/*
 * Reads and writes the script settings through the one table kScriptKeys, so both directions use
 * the same keys.
 */
#include "script/ScriptSettings.h"

ScriptSettings LoadScriptSettings(const Profile& profile)
{
    ScriptSettings settings;
    LoadSettings(profile, kScriptKeys, settings);
    return settings;
}

void SaveScriptSettings(Profile& profile, const ScriptSettings& settings)
{
    SaveSettings(profile, kScriptKeys, settings);
}
