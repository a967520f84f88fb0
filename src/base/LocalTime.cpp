/*
 * Turns seconds into local calendar time and then into text, with C functions that fill the
 * caller's own buffers.
 */
#include "base/LocalTime.h"

bool ToLocalTime(std::int64_t seconds, std::tm& local)
{
    const std::time_t time = static_cast<std::time_t>(seconds);
#ifdef _WIN32
    // This variant takes its arguments the other way round and returns an error code, zero on
    // success.
    return localtime_s(&local, &time) == 0;
#else
    return localtime_r(&time, &local) != nullptr;
#endif
}

std::string FormatLocalDateTime(const std::tm& local)
{
    char text[128];
    const std::size_t length = std::strftime(text, sizeof text, "%x %X", &local);
    // strftime returns 0 when the text does not fit, which makes an empty string here.
    return std::string(text, length);
}

std::string FormatLocalDateTime(std::int64_t seconds)
{
    std::tm local{};
    if (!ToLocalTime(seconds, local))
        return "";
    return FormatLocalDateTime(local);
}
