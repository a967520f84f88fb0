#pragma once

#include "base/Profile.h"

#include <string>

// The user's settings in the Windows registry, under
// HKEY_CURRENT_USER\Software\Oxbeam Software\Slidewright: a section is a key,
// a setting one of its values, as the editor's settings store keeps them on
// Windows. Numbers are read from DWORD values or from text; texts are in the
// system's code page. The command-line tool's first program uses it on
// Windows, where it links no Qt.
class RegistryProfile : public Profile {
public:
    int GetProfileInt(const std::string& section, const std::string& key, int defaultValue) const override;
    std::string GetProfileString(const std::string& section, const std::string& key,
                                 const std::string& defaultValue) const override;
    void WriteProfileInt(const std::string& section, const std::string& key, int value) override;
    void WriteProfileString(const std::string& section, const std::string& key, const std::string& value) override;
};
