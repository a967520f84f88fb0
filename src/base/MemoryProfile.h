/*
 * Declares a profile whose settings live in a map inside the object and are gone when it is
 * destroyed.
 */
#pragma once

#include "base/Profile.h"

#include <map>
#include <string>
#include <utility>

// A profile held in memory: for tests, and where no settings store exists.
class MemoryProfile : public Profile {
public:
    int GetProfileInt(const std::string& section, const std::string& key, int defaultValue) const override;
    std::string GetProfileString(const std::string& section, const std::string& key,
                                 const std::string& defaultValue) const override;
    void WriteProfileInt(const std::string& section, const std::string& key, int value) override;
    void WriteProfileString(const std::string& section, const std::string& key, const std::string& value) override;

    // Tells a stored value from a default, which the getters cannot.
    bool Contains(const std::string& section, const std::string& key) const;

private:
    // Section and key to text, integers in decimal; a later write to the same pair replaces the
    // earlier one.
    std::map<std::pair<std::string, std::string>, std::string> m_values;
};
