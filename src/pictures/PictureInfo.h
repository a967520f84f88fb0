#pragma once

#include "base/LocalTime.h"

#include <cstdint>
#include <ctime>
#include <locale>
#include <string>

// The information text of a picture file: its lines separated by CR LF, in
// the order dimensions, frame count (when more than one), size, date taken
// (when the file carries one) and date modified. Empty when the file's status
// cannot be read or the path names no file; a file no decoder accepts reads
// "Dimensions: 0 x 0".
std::string GetPictureInfo(const std::string& path);

// The size line for a file of `bytes` bytes, e.g. "Size: 14.9 KB (15234 bytes)".
std::string FormatSizeLine(std::int64_t bytes);

// A date and time in a given locale (its date form, then its time form).
std::string FormatDateTime(const std::tm& time, const std::locale& locale);

// The date-taken text of an Exif value "YYYY:MM:DD HH:MM:SS"; a value that
// does not make a real date is shown as it stands.
std::string FormatExifDate(const std::string& exifText);
