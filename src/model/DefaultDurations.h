#pragma once

// The ten default durations a new record takes, in milliseconds, kept in the
// profile section "Duration" under these keys. GetDurationIndex (RecordKind.h)
// maps a kind to its index here.
namespace DefaultDurations {
constexpr int Picture = 0;
constexpr int Color = 1;
constexpr int FadeIn = 2;
constexpr int FadeOut = 3;
constexpr int CrossFade = 4;
constexpr int WipeRight = 5;
constexpr int WipeLeft = 6;
constexpr int WipeUp = 7;
constexpr int WipeDown = 8;
constexpr int Animate = 9;
constexpr int Count = 10;

constexpr const char* kSection = "Duration";

struct Entry {
    const char* key;
    int initial; // ms
};

constexpr Entry kEntries[Count] = {
    {"Picture", 10000},  {"Color", 10000},   {"FadeIn", 5000}, {"FadeOut", 5000},  {"CrossFade", 8000},
    {"WipeRight", 3000}, {"WipeLeft", 3000}, {"WipeUp", 3000}, {"WipeDown", 3000}, {"Animate", 10000},
};
} // namespace DefaultDurations
