/*
 * Stores profile values in QSettings, joining section and key into one path and converting text
 * between core strings and QString on the way.
 */
#include "platform/SettingsProfile.h"

#include "base/ui/CoreText.h"

#include <QSettings>
#include <QString>

namespace {

// Section "Settings" with key "File" becomes "Settings/File", which QSettings treats as a key
// within a group.
QString KeyPath(const std::string& section, const std::string& key)
{
    return FromCoreText(section) + QLatin1Char('/') + FromCoreText(key);
}

} // namespace

SettingsProfile::SettingsProfile()
    : m_settings(std::make_unique<QSettings>(QStringLiteral("Oxbeam Software"), QStringLiteral("Slidewright")))
{
}

// Defined here because unique_ptr needs the complete QSettings type to delete it.
SettingsProfile::~SettingsProfile() = default;

int SettingsProfile::GetProfileInt(const std::string& section, const std::string& key, int defaultValue) const
{
    bool ok = false;
    // The conversion fails for a missing key and for text that is no number, so both give the
    // default.
    const int value = m_settings->value(KeyPath(section, key)).toInt(&ok);
    return ok ? value : defaultValue;
}

std::string SettingsProfile::GetProfileString(const std::string& section, const std::string& key,
                                              const std::string& defaultValue) const
{
    const QVariant value = m_settings->value(KeyPath(section, key));
    // Only a missing key gives the default; a stored empty text comes back empty.
    if (!value.isValid())
        return defaultValue;
    return ToCoreText(value.toString());
}

void SettingsProfile::WriteProfileInt(const std::string& section, const std::string& key, int value)
{
    m_settings->setValue(KeyPath(section, key), value);
}

void SettingsProfile::WriteProfileString(const std::string& section, const std::string& key, const std::string& value)
{
    m_settings->setValue(KeyPath(section, key), FromCoreText(value));
}
