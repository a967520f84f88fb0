#pragma once

#include <string>

// The user's settings store: sections of keys with integer or text values.
// The editor and the command-line tool use QSettings behind it
// (src/platform); tests use MemoryProfile.
class Profile {
public:
    virtual ~Profile() = default;
    virtual int GetProfileInt(const std::string& section, const std::string& key, int defaultValue) const = 0;
    virtual std::string GetProfileString(const std::string& section, const std::string& key,
                                         const std::string& defaultValue) const = 0;
    virtual void WriteProfileInt(const std::string& section, const std::string& key, int value) = 0;
    virtual void WriteProfileString(const std::string& section, const std::string& key, const std::string& value) = 0;
};
