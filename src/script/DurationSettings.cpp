/*
 * Moves the default durations between the profile and an array in which slot i belongs to
 * kEntries[i], and looks one up by record kind.
 */
#include "script/DurationSettings.h"

#include "base/Profile.h"
#include "model/RecordKind.h"

DurationSettings LoadDurationSettings(const Profile& profile, const DurationSettings& current)
{
    DurationSettings loaded = current;
    for (int i = 0; i < DefaultDurations::Count; ++i) {
        const DefaultDurations::Entry& entry = DefaultDurations::kEntries[i];
        // 0 stands for not set: a current 5000 is kept, a 0 is replaced.
        if (loaded[i] == 0)
            loaded[i] = profile.GetProfileInt(DefaultDurations::kSection, entry.key, entry.initial);
    }
    return loaded;
}

void SaveDurationSettings(Profile& profile, const DurationSettings& durations)
{
    for (int i = 0; i < DefaultDurations::Count; ++i)
        profile.WriteProfileInt(DefaultDurations::kSection, DefaultDurations::kEntries[i].key, durations[i]);
}

int GetDefaultDuration(const DurationSettings& durations, int kind)
{
    const int index = GetDurationIndex(kind);
    // A negative index means the kind has no slot.
    return index < 0 ? 0 : durations[index];
}
