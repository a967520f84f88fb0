/*
 * Each read and write goes through Store(), which runs the opener while m_store is empty and
 * afterwards reuses the same profile.
 */
#include "cli/LazyProfile.h"

#include <utility>

LazyProfile::LazyProfile(Opener open) : m_open(std::move(open)) {}

Profile& LazyProfile::Store() const
{
    // Assigned only once m_open returns, so a throw leaves it empty.
    if (!m_store)
        m_store = m_open();
    // The opener must return a profile, not null.
    return *m_store;
}

int LazyProfile::GetProfileInt(const std::string& section, const std::string& key, int defaultValue) const
{
    return Store().GetProfileInt(section, key, defaultValue);
}

std::string LazyProfile::GetProfileString(const std::string& section, const std::string& key,
                                          const std::string& defaultValue) const
{
    return Store().GetProfileString(section, key, defaultValue);
}

void LazyProfile::WriteProfileInt(const std::string& section, const std::string& key, int value)
{
    Store().WriteProfileInt(section, key, value);
}

void LazyProfile::WriteProfileString(const std::string& section, const std::string& key, const std::string& value)
{
    Store().WriteProfileString(section, key, value);
}
