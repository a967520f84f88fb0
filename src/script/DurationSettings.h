#pragma once

#include "model/DefaultDurations.h"

#include <array>

class Profile;

// The ten default durations of new records in milliseconds, indexed as
// DefaultDurations (GetDurationIndex maps a kind to its slot).
using DurationSettings = std::array<int, DefaultDurations::Count>;

// Every value that is 0 in current comes from the profile (or the initial
// default); the view starts from all zeros.
DurationSettings LoadDurationSettings(const Profile& profile, const DurationSettings& current = {});
// Writes all ten keys.
void SaveDurationSettings(Profile& profile, const DurationSettings& durations);
// The default duration for a new record of kind; 0 for the end mark and unknown kinds.
int GetDefaultDuration(const DurationSettings& durations, int kind);
