#pragma once

#include "base/Profile.h"

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <limits>
#include <stdexcept>
#include <string>
#include <type_traits>

// One value of a settings struct in the profile: its section and key, the
// member that holds it, and for a number the range a stored value is held
// to. A settings struct states its defaults in its members and its keys in
// one table of these, so adding a setting is a member and one table line:
//
//     {"Script", "Indent", &ScriptSettings::indent},
//     {"Publish", "Connections", &RemoteSettings::connections, 1, 8},
//
// A null section stands for the section the caller names (a section chosen
// at run time, such as the transfer method's).
template <class Settings> struct SettingKey {
    constexpr SettingKey(const char* section, const char* key, int Settings::*member,
                         int min = std::numeric_limits<int>::min(), int max = std::numeric_limits<int>::max())
        : section(section), key(key), number(member), min(min), max(max)
    {
    }
    constexpr SettingKey(const char* section, const char* key, std::string Settings::*member)
        : section(section), key(key), text(member)
    {
    }

    const char* section;
    const char* key;
    int Settings::*number = nullptr;
    std::string Settings::*text = nullptr;
    int min = std::numeric_limits<int>::min();
    int max = std::numeric_limits<int>::max();
};

namespace SettingsTable {

template <class Settings> std::string SectionOf(const SettingKey<Settings>& entry, const std::string& section)
{
    return entry.section ? entry.section : section;
}

template <class Settings> bool Holds(const SettingKey<Settings>& entry, int Settings::*member)
{
    return entry.number == member;
}

template <class Settings> bool Holds(const SettingKey<Settings>& entry, std::string Settings::*member)
{
    return entry.text == member;
}

// The table's line of member; a member without one is a fault of the table.
template <class Settings, std::size_t N, class Value>
const SettingKey<Settings>& EntryOf(const SettingKey<Settings> (&keys)[N], Value Settings::*member)
{
    const auto* found =
        std::find_if(std::begin(keys), std::end(keys), [&](const auto& entry) { return Holds(entry, member); });
    if (found == std::end(keys))
        throw std::logic_error("a setting without its table line");
    return *found;
}

} // namespace SettingsTable

// Reads every key of the table into settings; a key the profile lacks keeps
// the value settings holds (start from a default-made struct for the
// defaults), a number outside its range is held to the nearer end.
template <class Settings, std::size_t N>
void LoadSettings(const Profile& profile, const SettingKey<Settings> (&keys)[N], Settings& settings,
                  const std::string& section = "")
{
    for (const SettingKey<Settings>& entry : keys) {
        const std::string where = SettingsTable::SectionOf(entry, section);
        if (entry.number) {
            const int value = profile.GetProfileInt(where, entry.key, settings.*entry.number);
            settings.*entry.number = std::clamp(value, entry.min, entry.max);
        } else {
            settings.*entry.text = profile.GetProfileString(where, entry.key, settings.*entry.text);
        }
    }
}

// Writes every key of the table from settings.
template <class Settings, std::size_t N>
void SaveSettings(Profile& profile, const SettingKey<Settings> (&keys)[N], const Settings& settings,
                  const std::string& section = "")
{
    for (const SettingKey<Settings>& entry : keys) {
        const std::string where = SettingsTable::SectionOf(entry, section);
        if (entry.number)
            profile.WriteProfileInt(where, entry.key, settings.*entry.number);
        else
            profile.WriteProfileString(where, entry.key, settings.*entry.text);
    }
}

// One value of the table alone, for settings read and written one by one
// (a column's width, the undo limit): what the profile holds, or the default
// the struct states, held to the line's range.
template <class Settings, std::size_t N, class Value>
Value LoadSetting(const Profile& profile, const SettingKey<Settings> (&keys)[N], Value Settings::*member,
                  const std::string& section = "")
{
    Settings settings;
    const SettingKey<Settings> one[] = {SettingsTable::EntryOf(keys, member)};
    LoadSettings(profile, one, settings, section);
    return settings.*member;
}

// Writes one value of the table, and no other.
template <class Settings, std::size_t N, class Value>
void SaveSetting(Profile& profile, const SettingKey<Settings> (&keys)[N], Value Settings::*member,
                 const std::type_identity_t<Value>& value, const std::string& section = "")
{
    Settings settings;
    settings.*member = value;
    const SettingKey<Settings> one[] = {SettingsTable::EntryOf(keys, member)};
    SaveSettings(profile, one, settings, section);
}
