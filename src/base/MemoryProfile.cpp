/*
 * Serves settings from one map of section and key to text. Integers are stored as text too, so
 * either getter can read what either writer stored.
 */
#include "base/MemoryProfile.h"

#include <cstdlib>

int MemoryProfile::GetProfileInt(const std::string& section, const std::string& key, int defaultValue) const
{
    auto it = m_values.find({section, key});
    if (it == m_values.end())
        return defaultValue;
    // The default is only for a missing key: a stored "abc" reads as 0 and "12px" as 12.
    return static_cast<int>(std::strtol(it->second.c_str(), nullptr, 10));
}

std::string MemoryProfile::GetProfileString(const std::string& section, const std::string& key,
                                            const std::string& defaultValue) const
{
    auto it = m_values.find({section, key});
    // A stored empty string is a value and is returned as it is.
    return it == m_values.end() ? defaultValue : it->second;
}

void MemoryProfile::WriteProfileInt(const std::string& section, const std::string& key, int value)
{
    m_values[{section, key}] = std::to_string(value);
}

void MemoryProfile::WriteProfileString(const std::string& section, const std::string& key, const std::string& value)
{
    m_values[{section, key}] = value;
}

bool MemoryProfile::Contains(const std::string& section, const std::string& key) const
{
    return m_values.count({section, key}) != 0;
}
