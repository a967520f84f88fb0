#pragma once

#include "base/Profile.h"

// The settings module (slidewright-settings.so): SettingsProfile, and so
// QtCore, in a module of its own that slidewright-cli loads only when a
// command reads or writes a setting. Its one entry makes a new profile on
// the user's settings; the caller owns it. Qt's errors end in no exception
// here: a profile that cannot be made comes back null.
extern "C" Profile* SwOpenSettingsProfile();

inline constexpr const char* kSettingsModuleEntry = "SwOpenSettingsProfile";
