#pragma once

#include "base/SettingsTable.h"
#include "model/Color.h"
#include "model/PlayerSettings.h"

// The "Player" section: the last player attributes confirmed in the Player
// dialog, which stand in for a document's unset ones.
struct PlayerDefaults {
    int width = 320;
    int height = 213;
    ColorValue color = 0; // black
    int bitrate = 40000;

    bool operator==(const PlayerDefaults&) const = default;
};

inline constexpr SettingKey<PlayerDefaults> kPlayerKeys[] = {
    {"Player", "Width", &PlayerDefaults::width},
    {"Player", "Height", &PlayerDefaults::height},
    {"Player", "Color", &PlayerDefaults::color},
    {"Player", "Bitrate", &PlayerDefaults::bitrate},
};

PlayerDefaults LoadPlayerDefaults(const Profile& profile);
// Writes Bitrate, Width, Height and Color; the URL never goes to the profile.
void SavePlayerDefaults(Profile& profile, const PlayerSettings& player);

// The Player dialog's field loading: width, height and bitrate that are 0
// and a colour that is no colour take the profile's values.
PlayerSettings FillUnsetPlayerSettings(const PlayerSettings& player, const Profile& profile);

// "Editor"/"PlayDim", 0 when missing: no dialog edits it.
int LoadPlayDim(const Profile& profile);
// Publishing asks for the player attributes first when PlayDim is set and
// the document has no bitrate.
bool NeedsPlayerAttributes(int playDim, const PlayerSettings& player);
