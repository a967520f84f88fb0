/*
 * Converts between time text and whole milliseconds. A time is read either as a plain count or as
 * clock parts split at colons; text that does not fit gives nullopt instead of an exception. Sums
 * are made in 64 bits and compared with the int range only at the end.
 */
#include "preview/reader/RealPixTime.h"

#include <cstdint>
#include <cstdio>
#include <limits>
#include <vector>

namespace {

constexpr std::int64_t kMaxMs = std::numeric_limits<int>::max();

// Guards each std::stoll: signs, blanks and empty text fail here, and ten digits cannot overflow,
// even multiplied by the milliseconds of a day.
bool IsDigits(const std::string& text)
{
    if (text.empty() || text.size() > 10)
        return false;
    for (char c : text) {
        if (c < '0' || c > '9')
            return false;
    }
    return true;
}

std::string Trim(const std::string& text)
{
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

// Seconds with an optional fraction of one to three digits, in milliseconds.
std::optional<std::int64_t> ParseSeconds(const std::string& text)
{
    const auto point = text.find('.');
    const std::string whole = text.substr(0, point);
    // Digits are required before the point, so ".5" is refused, as is "5." further down.
    if (!IsDigits(whole))
        return std::nullopt;
    std::int64_t ms = std::stoll(whole) * 1000;
    if (point == std::string::npos)
        return ms;
    std::string fraction = text.substr(point + 1);
    if (fraction.empty() || fraction.size() > 3 || !IsDigits(fraction))
        return std::nullopt;
    // Padding makes the digits thousandths: "7.5" becomes 7000 + 500, where a bare 5 would add
    // only 5 ms.
    fraction.resize(3, '0');
    return ms + std::stoll(fraction);
}

} // namespace

std::optional<int> ParseMilliseconds(const std::string& text)
{
    const std::string trimmed = Trim(text);
    if (!IsDigits(trimmed))
        return std::nullopt;
    const std::int64_t value = std::stoll(trimmed);
    if (value > kMaxMs)
        return std::nullopt;
    return static_cast<int>(value);
}

std::optional<int> ParseClockTime(const std::string& text)
{
    const std::string trimmed = Trim(text);
    std::vector<std::string> parts;
    std::size_t begin = 0;
    for (;;) {
        const auto colon = trimmed.find(':', begin);
        parts.push_back(trimmed.substr(begin, colon - begin));
        if (colon == std::string::npos)
            break;
        begin = colon + 1;
    }
    // Four parts at most also keeps the index into kUnits within its three entries.
    if (parts.size() > 4)
        return std::nullopt;
    const auto seconds = ParseSeconds(parts.back());
    if (!seconds)
        return std::nullopt;
    // Minutes, hours, days, from the right.
    static const std::int64_t kUnits[] = {60'000, 3'600'000, 86'400'000};
    // For "1:02:03.5" this is 3500; the loop adds 2 * 60000 and 1 * 3600000, giving 3723500. Parts
    // may exceed their usual range: "0:90" is 90 seconds.
    std::int64_t total = *seconds;
    for (std::size_t i = 1; i < parts.size(); ++i) {
        const std::string& part = parts[parts.size() - 1 - i];
        if (!IsDigits(part))
            return std::nullopt;
        total += std::stoll(part) * kUnits[i - 1];
    }
    if (total > kMaxMs)
        return std::nullopt;
    return static_cast<int>(total);
}

std::optional<int> ParseRealPixTime(const std::string& text, bool milliseconds)
{
    return milliseconds ? ParseMilliseconds(text) : ParseClockTime(text);
}

// Hours appear only when needed and are not split into days: 65250 gives "1:05.250" and 3723500
// gives "1:02:03.500". Negative values print as zero.
std::string FormatClockTime(int ms)
{
    if (ms < 0)
        ms = 0;
    const int hours = ms / 3'600'000;
    const int minutes = ms / 60'000 % 60;
    const int seconds = ms / 1000 % 60;
    char text[32];
    if (hours > 0)
        std::snprintf(text, sizeof text, "%d:%02d:%02d.%03d", hours, minutes, seconds, ms % 1000);
    else
        std::snprintf(text, sizeof text, "%d:%02d.%03d", minutes, seconds, ms % 1000);
    return text;
}
