#include "platform/SettingsProfile.h"

#include <QSettings>
#include <QString>

namespace {

QString KeyPath(const std::string& section, const std::string& key)
{
    return QString::fromLocal8Bit(section.c_str()) + QLatin1Char('/') + QString::fromLocal8Bit(key.c_str());
}

} // namespace

SettingsProfile::SettingsProfile()
    : m_settings(std::make_unique<QSettings>(QStringLiteral("Oxbeam Software"), QStringLiteral("Slidewright")))
{
}

SettingsProfile::~SettingsProfile() = default;

int SettingsProfile::GetProfileInt(const std::string& section, const std::string& key, int defaultValue) const
{
    bool ok = false;
    const int value = m_settings->value(KeyPath(section, key)).toInt(&ok);
    return ok ? value : defaultValue;
}

std::string SettingsProfile::GetProfileString(const std::string& section, const std::string& key,
                                              const std::string& defaultValue) const
{
    const QVariant value = m_settings->value(KeyPath(section, key));
    if (!value.isValid())
        return defaultValue;
    return value.toString().toLocal8Bit().toStdString();
}

void SettingsProfile::WriteProfileInt(const std::string& section, const std::string& key, int value)
{
    m_settings->setValue(KeyPath(section, key), value);
}

void SettingsProfile::WriteProfileString(const std::string& section, const std::string& key, const std::string& value)
{
    m_settings->setValue(KeyPath(section, key), QString::fromLocal8Bit(value.c_str()));
}
