#pragma once

#include <cstdint>
#include <ctime>
#include <string>

// Local calendar time of a count of seconds since 1970 UTC; false when the
// system has none for it.
bool ToLocalTime(std::int64_t seconds, std::tm& local);

// A date and time in the user's form ("%x %X" under the C library's LC_TIME,
// which the programs take from the environment at start).
std::string FormatLocalDateTime(const std::tm& local);
// The same for seconds since 1970 UTC, in local time; empty when there is none.
std::string FormatLocalDateTime(std::int64_t seconds);
