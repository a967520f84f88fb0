#pragma once

#include <optional>
#include <string>

// Script times: whole milliseconds ("2500") when the head says
// timeformat="milliseconds", else the clock form dd:hh:mm:ss.xyz where only
// the seconds are required ("2.5", "1:30", "1:30:00"); the fraction has one
// to three digits. Nothing else, and nothing beyond a signed 32-bit count of
// milliseconds, is a time.
std::optional<int> ParseMilliseconds(const std::string& text);
std::optional<int> ParseClockTime(const std::string& text);
std::optional<int> ParseRealPixTime(const std::string& text, bool milliseconds);

// "h:mm:ss.xyz" (hours only when there are any), for messages and the
// preview's time display.
std::string FormatClockTime(int ms);
