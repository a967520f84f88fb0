#include "model/TimeStamp.h"

#include "base/LocalTime.h"

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

namespace {

TimeValue MakeLocalTime(int year, int month, int day, int hour, int minute, int second)
{
    std::tm local{};
    local.tm_year = year - 1900;
    local.tm_mon = month - 1; // month 0 normalises to December of the year before
    local.tm_mday = day;
    local.tm_hour = hour;
    local.tm_min = minute;
    local.tm_sec = second;
    local.tm_isdst = -1; // let the system decide daylight saving
    return static_cast<TimeValue>(std::mktime(&local));
}

} // namespace

TimeValue DefaultStamp()
{
    // Made once per time zone setting: the list asks for it on every insert,
    // and the local time conversion costs a look at the zone file each time.
    static std::optional<std::string> zone;
    static TimeValue stamp = 0;
    const char* tz = std::getenv("TZ");
    const std::string current = tz ? std::string("TZ=") + tz : std::string();
    if (!zone || *zone != current) {
        stamp = MakeLocalTime(1980, 1, 2, 0, 0, 0);
        zone = current;
    }
    return stamp;
}

bool IsDefaultStamp(TimeValue stamp)
{
    return stamp == DefaultStamp();
}

std::uint32_t PackStamp(TimeValue stamp)
{
    std::tm local{};
    if (!ToLocalTime(stamp, local))
        return 0; // no calendar time for it: keep it as "never"
    const std::uint32_t dosDate = (static_cast<std::uint32_t>(local.tm_year - 80) << 9) |
                                  (static_cast<std::uint32_t>(local.tm_mon + 1) << 5) |
                                  static_cast<std::uint32_t>(local.tm_mday);
    const std::uint32_t dosTime = (static_cast<std::uint32_t>(local.tm_hour) << 11) |
                                  (static_cast<std::uint32_t>(local.tm_min) << 5) |
                                  static_cast<std::uint32_t>(local.tm_sec / 2);
    // Only the low byte of the DOS date fits: month AND 7 and the day.
    return ((dosDate << 16) | (dosTime & 0xFFFF)) & 0xFFFFFF;
}

TimeValue UnpackStamp(std::uint32_t packed)
{
    if (packed == 0)
        return DefaultStamp();
    return MakeLocalTime(2000, (packed >> 21) & 7, (packed >> 16) & 31, (packed >> 11) & 31, (packed >> 5) & 63,
                         (packed & 31) * 2);
}
