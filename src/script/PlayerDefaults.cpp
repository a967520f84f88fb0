#include "script/PlayerDefaults.h"

#include "base/EditorSettings.h"

PlayerDefaults LoadPlayerDefaults(const Profile& profile)
{
    PlayerDefaults loaded;
    LoadSettings(profile, kPlayerKeys, loaded);
    return loaded;
}

void SavePlayerDefaults(Profile& profile, const PlayerSettings& player)
{
    // The braces fill PlayerDefaults in declaration order, so background lands in color;
    // reordering the struct's fields would mix up the values.
    SaveSettings(profile, kPlayerKeys, PlayerDefaults{player.width, player.height, player.background, player.bitrate});
}

PlayerSettings FillUnsetPlayerSettings(const PlayerSettings& player, const Profile& profile)
{
    const PlayerDefaults defaults = LoadPlayerDefaults(profile);
    PlayerSettings filled = player;
    if (filled.width == 0)
        filled.width = defaults.width;
    if (filled.height == 0)
        filled.height = defaults.height;
    if (filled.bitrate == 0)
        filled.bitrate = defaults.bitrate;
    // Black is 0, so a colour needs its own mark for unset.
    if (filled.background == kNoColor)
        filled.background = defaults.color;
    return filled;
}

int LoadPlayDim(const Profile& profile)
{
    return LoadSetting(profile, kEditorKeys, &EditorSettings::playDim);
}

bool NeedsPlayerAttributes(int playDim, const PlayerSettings& player)
{
    return playDim != 0 && player.bitrate == 0;
}
