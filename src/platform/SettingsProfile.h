#pragma once

#include "base/Profile.h"

#include <memory>

class QSettings;

// The user's profile on QSettings("Oxbeam Software", "Slidewright"): the
// registry on Windows, an INI file under the user's config folder on Linux.
// Sections are groups; keys and defaults are unchanged.
class SettingsProfile : public Profile {
public:
    SettingsProfile();
    ~SettingsProfile() override;

    int GetProfileInt(const std::string& section, const std::string& key, int defaultValue) const override;
    std::string GetProfileString(const std::string& section, const std::string& key,
                                 const std::string& defaultValue) const override;
    void WriteProfileInt(const std::string& section, const std::string& key, int value) override;
    void WriteProfileString(const std::string& section, const std::string& key, const std::string& value) override;

private:
    std::unique_ptr<QSettings> m_settings;
};
