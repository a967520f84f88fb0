/*
 * Builds the text shown about a picture file, with its size and dates formatted for reading.
 * GetPictureInfo asks the size, frame and Exif readers in turn and joins their answers with CR LF.
 * A picture they cannot read still gets its byte size and modified date. Both dates end in
 * FormatLocalDateTime, except an Exif value that is no real date.
 */
#include "pictures/PictureInfo.h"

#include "base/Format.h"
#include "internal/ExifDate.h"
#include "pictures/GifFrames.h"
#include "pictures/PictureSize.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iomanip>
#include <locale>
#include <sstream>

namespace {

int DecimalDigits(std::int64_t value)
{
    int digits = 1;
    while (value >= 10) {
        value /= 10;
        ++digits;
    }
    return digits;
}

// One, two or three digits before the point get two, one or no decimals.
const char* PickFormat(int digits, const char* one, const char* two, const char* three)
{
    return digits == 1 ? one : digits == 2 ? two : three;
}

// Sizes of 1000 MB and more are given in GB, with the same precision rule.
std::string FormatGigabytes(std::int64_t bytes)
{
    const double g = static_cast<double>(bytes) / 1073741824.0;
    const char* format = PickFormat(DecimalDigits(bytes / 1073741824), "Size: %3.2f GB (%lld bytes)",
                                    "Size: %3.1f GB (%lld bytes)", "Size: %3.0f GB (%lld bytes)");
    return Format(format, g, static_cast<long long>(bytes));
}

// Text that ends early or holds no digits gives 0. A missing month or day therefore fails the
// range check, while a missing time reads as midnight.
int ExifField(const std::string& text, size_t position, size_t length)
{
    if (position >= text.size())
        return 0;
    return std::atoi(text.substr(position, length).c_str());
}

bool IsLeapYear(int year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// The month must be 1 to 12, as it indexes the table; FormatExifDate tests that before its &&
// reaches this call.
int DaysInMonth(int year, int month)
{
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeapYear(year) ? 29 : days[month - 1];
}

// Day of the week (0 = Sunday) of a date in the proleptic Gregorian calendar.
int WeekDay(int year, int month, int day)
{
    static const int offsets[] = {0, 3, 2, 5, 0, 3, 5, 1, 4, 6, 2, 4};
    // January and February count as the end of the previous year, so the leap day comes last. For
    // 29 February 2024 the year becomes 2023 and the sum is 2023 + 505 - 20 + 5 + 3 + 29 = 2545,
    // which leaves 4, a Thursday.
    if (month < 3)
        year -= 1;
    return (year + year / 4 - year / 100 + year / 400 + offsets[month - 1] + day) % 7;
}

std::string FileDateModified(std::filesystem::file_time_type writeTime)
{
    // The file clock may have another epoch than time_t, so the time is converted to the system
    // clock first.
    const auto systemTime = std::chrono::file_clock::to_sys(writeTime);
    const std::time_t modified = std::chrono::system_clock::to_time_t(
        std::chrono::time_point_cast<std::chrono::system_clock::duration>(systemTime));
    return FormatLocalDateTime(static_cast<std::int64_t>(modified));
}

} // namespace

std::string FormatSizeLine(std::int64_t bytes)
{
    const std::int64_t wholeMegabytes = bytes / 1048576;
    const std::int64_t wholeKilobytes = bytes / 1024;
    const double m = static_cast<double>(bytes) / 1048576.0;
    const double k = static_cast<double>(bytes) / 1024.0;
    // Below 1000 MB the byte count fits the int of the original texts.
    const int s = static_cast<int>(bytes);
    if (wholeMegabytes >= 1000)
        return FormatGigabytes(bytes);
    if (wholeMegabytes >= 1) {
        const char* format = PickFormat(DecimalDigits(wholeMegabytes), "Size: %3.2f MB (%d bytes)",
                                        "Size: %3.1f MB (%d bytes)", "Size: %3.0f MB (%d bytes)");
        return Format(format, m, s);
    }
    // 1000 to 1023 KB read better as a fraction of a megabyte.
    if (wholeKilobytes >= 1000)
        return Format("Size: %3.2f MB (%d bytes)", m, s);
    // 10239 bytes are 9 whole KB, one digit, so two decimals are used and 9.999 rounds to "10.00
    // KB".
    if (wholeKilobytes >= 1) {
        const char* format = PickFormat(DecimalDigits(wholeKilobytes), "Size: %3.2f KB (%d bytes)",
                                        "Size: %3.1f KB (%d bytes)", "Size: %3.0f KB (%d bytes)");
        return Format(format, k, s);
    }
    return Format("Size: %d bytes", s);
}

std::string FormatDateTime(const std::tm& time, const std::locale& locale)
{
    std::ostringstream text;
    text.imbue(locale);
    text << std::put_time(&time, "%x %X");
    return text.str();
}

std::string FormatExifDate(const std::string& exifText)
{
    std::tm time{};
    // Fields sit at fixed positions and the characters between them are not checked, so 2024-05-01
    // reads like 2024:05:01.
    const int year = ExifField(exifText, 0, 4);
    const int month = ExifField(exifText, 5, 2);
    const int day = ExifField(exifText, 8, 2);
    time.tm_hour = ExifField(exifText, 11, 2);
    time.tm_min = ExifField(exifText, 14, 2);
    time.tm_sec = ExifField(exifText, 17, 2);
    const bool valid = year >= 100 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 &&
                       day <= DaysInMonth(year, month) && time.tm_hour >= 0 && time.tm_hour <= 23 && time.tm_min >= 0 &&
                       time.tm_min <= 59 && time.tm_sec >= 0 && time.tm_sec <= 59;
    if (!valid)
        return exifText;
    time.tm_year = year - 1900;
    time.tm_mon = month - 1;
    time.tm_mday = day;
    // The weekday is filled in by hand because nothing here normalises the tm, and a locale's date
    // form may name it.
    time.tm_wday = WeekDay(year, month, day);
    time.tm_isdst = -1;
    return FormatLocalDateTime(time);
}

std::string GetPictureInfo(const std::string& path)
{
    std::error_code error;
    if (path.empty() || !std::filesystem::is_regular_file(path, error))
        return std::string();
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    const auto writeTime = std::filesystem::last_write_time(path, error);
    if (error)
        return std::string();

    int width = 0, height = 0;
    // The result can be ignored: a failure leaves both at 0, which prints as 0 x 0.
    GetPictureSize(path, width, height);
    std::string text = Format("Dimensions: %d x %d\r\n", width, height);
    // Goes by content and not by extension, so a renamed animation still gets its frame line.
    const int frames = CountGifFrames(path);
    if (frames > 1)
        text += Format("Frame Count: %d frames\r\n", frames);
    text += FormatSizeLine(static_cast<std::int64_t>(size));
    std::string taken;
    if (ReadExifDateTaken(path, taken))
        text += "\r\nDate Picture Taken: " + FormatExifDate(taken);
    text += "\r\nDate Modified: " + FileDateModified(writeTime);
    return text;
}
