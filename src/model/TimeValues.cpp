#include "model/TimeValues.h"

#include "base/Clock.h"
#include "base/Format.h"
#include "base/LocalTime.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <limits>

namespace {

// "-" for a negative time, then the magnitude split into seconds and the rest,
// so -1500 reads -1.500 rather than C's -1.-500.
struct SplitTime {
    const char* sign;
    long long seconds;
    int millis;
};

SplitTime Split(int ms)
{
    const long long magnitude = std::llabs(static_cast<long long>(ms));
    return {ms < 0 ? "-" : "", magnitude / 1000, static_cast<int>(magnitude % 1000)};
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// The longest prefix that the C library would read as a decimal number:
// optional sign, digits with an optional point, an optional exponent.
// Returns false when there is no number.
bool ScanNumber(const char* p, const char*& begin, const char*& end, bool& negative)
{
    while (*p == ' ' || (*p >= '\t' && *p <= '\r'))
        ++p;
    negative = *p == '-';
    if (*p == '+' || *p == '-')
        ++p;
    begin = p;
    bool digits = false;
    while (IsDigit(*p))
        ++p, digits = true;
    if (*p == '.') {
        ++p;
        while (IsDigit(*p))
            ++p, digits = true;
    }
    if (!digits)
        return false;
    if (*p == 'e' || *p == 'E') {
        const char* q = p + 1;
        if (*q == '+' || *q == '-')
            ++q;
        if (IsDigit(*q)) {
            while (IsDigit(*q))
                ++q;
            p = q;
        }
    }
    end = p;
    return true;
}

// The power of ten of a number's first significant digit, roughly: enough to
// tell a number too large for a double from one too small.
long long DecimalMagnitude(const char* begin, const char* end)
{
    const char* p = begin;
    while (p < end && *p == '0')
        ++p;
    long long magnitude = 0;
    while (p < end && IsDigit(*p))
        ++p, ++magnitude;
    if (magnitude == 0 && p < end && *p == '.') {
        ++p;
        while (p < end && *p == '0')
            ++p, --magnitude;
    }
    while (p < end && *p != 'e' && *p != 'E')
        ++p;
    if (p < end) {
        ++p;
        const bool negative = *p == '-';
        if (*p == '+' || *p == '-')
            ++p;
        long long exponent = 0;
        while (p < end && IsDigit(*p))
            exponent = std::min(exponent * 10 + (*p++ - '0'), 1000000000LL);
        magnitude += negative ? -exponent : exponent;
    }
    return magnitude;
}

// Reads the scanned digits without the C library's locale (a decimal comma
// locale must not change what "32.3" means). Out-of-range numbers become
// infinity or zero, as strtod gives them.
double ReadNumber(const char* begin, const char* end)
{
    double value = 0;
    const auto result = std::from_chars(begin, end, value, std::chars_format::general);
    if (result.ec != std::errc::result_out_of_range)
        return value;
    return DecimalMagnitude(begin, end) > 0 ? HUGE_VAL : 0.0;
}

} // namespace

std::string FormatScriptTime(int ms, int timeFormat)
{
    if (timeFormat == 1)
        return Format("%d", ms);
    const SplitTime t = Split(ms);
    return Format("%s%lld.%03d", t.sign, t.seconds, t.millis);
}

std::string FormatDurationText(int ms)
{
    const SplitTime t = Split(ms);
    return Format("%s%lld.%d", t.sign, t.seconds, t.millis / 100);
}

int ParseDurationText(const std::string& text)
{
    const char* begin = nullptr;
    const char* end = nullptr;
    bool negative = false;
    if (!ScanNumber(text.c_str(), begin, end, negative))
        return 0;
    double ms = std::round(ReadNumber(begin, end) * 1000.0); // half away from zero
    if (negative)
        ms = -ms;
    if (ms >= static_cast<double>(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (ms <= static_cast<double>(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return static_cast<int>(ms);
}

std::string FormatGenerationTime()
{
    return FormatLocalDateTime(Clock::Now());
}
