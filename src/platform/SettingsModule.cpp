/*
 * Hands out a new settings profile through one exported, unmangled function.
 */
#include "platform/SettingsModule.h"

#include "platform/SettingsProfile.h"

#include <new>

extern "C" __attribute__((visibility("default"))) Profile* SwOpenSettingsProfile()
{
    return new (std::nothrow) SettingsProfile;
}
