#include "script/PlayerDefaults.h"

#include "base/Profile.h"

PlayerDefaults LoadPlayerDefaults(const Profile& profile)
{
    const PlayerDefaults defaults;
    PlayerDefaults loaded;
    loaded.width = profile.GetProfileInt(kPlayerSection, kPlayerWidthKey, defaults.width);
    loaded.height = profile.GetProfileInt(kPlayerSection, kPlayerHeightKey, defaults.height);
    loaded.color = profile.GetProfileInt(kPlayerSection, kPlayerColorKey, defaults.color);
    loaded.bitrate = profile.GetProfileInt(kPlayerSection, kPlayerBitrateKey, defaults.bitrate);
    return loaded;
}

void SavePlayerDefaults(Profile& profile, const PlayerSettings& player)
{
    profile.WriteProfileInt(kPlayerSection, kPlayerBitrateKey, player.bitrate);
    profile.WriteProfileInt(kPlayerSection, kPlayerWidthKey, player.width);
    profile.WriteProfileInt(kPlayerSection, kPlayerHeightKey, player.height);
    profile.WriteProfileInt(kPlayerSection, kPlayerColorKey, player.background);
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
    if (filled.background == kNoColor)
        filled.background = defaults.color;
    return filled;
}

int LoadPlayDim(const Profile& profile)
{
    return profile.GetProfileInt(kEditorSection, kPlayDimKey, 0);
}

bool NeedsPlayerAttributes(int playDim, const PlayerSettings& player)
{
    return playDim != 0 && player.bitrate == 0;
}
