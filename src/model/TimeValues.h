#pragma once

#include <string>

// Durations and start times are whole milliseconds (signed 32-bit).

// TimeFormat 1: "%d" milliseconds; any other value: "%d.%03d" seconds.
std::string FormatScriptTime(int ms, int timeFormat);
// The record list's text: whole seconds, a point, truncated tenths ("1.9").
std::string FormatDurationText(int ms);
// Seconds read as the C library reads a number, times 1000, rounded half away
// from zero; no number gives 0.
int ParseDurationText(const std::string& text);
// Now, in the user's locale date and time form.
std::string FormatGenerationTime();
