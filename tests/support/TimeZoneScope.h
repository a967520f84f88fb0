#pragma once

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

#include "support/Portable.h"

// Sets TZ for the lifetime of the object and restores the previous value.
// POSIX zone strings ("CET-1CEST,M3.5.0,M10.5.0/3") need no zone database.
class TimeZoneScope {
public:
    explicit TimeZoneScope(const char* zone)
    {
        if (const char* old = std::getenv("TZ"))
            m_old = old;
        setenv("TZ", zone, 1);
        tzset();
    }
    ~TimeZoneScope()
    {
        if (m_old)
            setenv("TZ", m_old->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }
    TimeZoneScope(const TimeZoneScope&) = delete;
    TimeZoneScope& operator=(const TimeZoneScope&) = delete;

private:
    std::optional<std::string> m_old;
};

// Central Europe, one hour east of UTC, two in summer.
constexpr const char* kBerlinZone = "CET-1CEST,M3.5.0,M10.5.0/3";
