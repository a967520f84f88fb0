/*
 * Builds the timed element lines of the script from numbers and text. Each public method formats
 * one element and passes it through Line, which adds the indent and the line feed; Time writes the
 * times in the format chosen at construction. The methods are const and keep nothing between
 * calls, so the order of lines is up to the caller.
 */
#include "script/ScriptElements.h"

#include "base/Format.h"
#include "model/RecordKind.h"
#include "model/TimeValues.h"
#include "script/ScriptText.h"

std::string ScriptElements::Time(int ms) const
{
    return FormatScriptTime(ms, m_timeFormat);
}

std::string ScriptElements::ZeroWipe(int start, int target) const
{
    // The duration is a literal 0 whichever time format is set, so this wipe puts the target up at
    // once.
    return Line(Format("<wipe start=\"%s\" type=\"normal\" direction=\"right\" duration=\"0\" target=\"%d\"/>",
                       Time(start).c_str(), target));
}

std::string ScriptElements::Fill(int start, const std::string& color) const
{
    // The colour can be free text from a record, so it is escaped like other attribute values.
    return Line(Format("<fill start=\"%s\" color=\"%s\"/>", Time(start).c_str(), EscapeAttribute(color).c_str()));
}

std::string ScriptElements::FadeIn(int start, int duration, int target, const std::string& link) const
{
    // An empty link leaves the url attribute out altogether instead of writing an empty one.
    if (link.empty())
        return Line(Format("<fadein start=\"%s\" duration=\"%s\" target=\"%d\"/>", Time(start).c_str(),
                           Time(duration).c_str(), target));
    // The temporary strings behind these c_str() pointers live until the whole expression ends, so
    // they are still there while Format reads them.
    return Line(Format("<fadein start=\"%s\" duration=\"%s\" target=\"%d\" url=\"%s\"/>", Time(start).c_str(),
                       Time(duration).c_str(), target, EscapeUrlAttribute(link).c_str()));
}

std::string ScriptElements::FadeOut(int start, int duration, const std::string& color, const std::string& link) const
{
    const std::string colorText = EscapeAttribute(color);
    if (link.empty())
        return Line(Format("<fadeout start=\"%s\" duration=\"%s\" color=\"%s\"/>", Time(start).c_str(),
                           Time(duration).c_str(), colorText.c_str()));
    return Line(Format("<fadeout start=\"%s\" duration=\"%s\" color=\"%s\" url=\"%s\"/>", Time(start).c_str(),
                       Time(duration).c_str(), colorText.c_str(), EscapeUrlAttribute(link).c_str()));
}

std::string ScriptElements::CrossFade(int start, int duration, int target, const std::string& link) const
{
    if (link.empty())
        return Line(Format("<crossfade start=\"%s\" duration=\"%s\" target=\"%d\"/>", Time(start).c_str(),
                           Time(duration).c_str(), target));
    return Line(Format("<crossfade start=\"%s\" duration=\"%s\" target=\"%d\" url=\"%s\"/>", Time(start).c_str(),
                       Time(duration).c_str(), target, EscapeUrlAttribute(link).c_str()));
}

std::string ScriptElements::Wipe(int kind, int start, int duration, int target, const std::string& link) const
{
    static const char* const kDirections[] = {"right", "left", "up", "down"};
    // The eight kinds must be consecutive, wipes before pushes, each group in the order of
    // kDirections.
    const int offset = kind - RecordKind::WipeRight; // 0..7 for wipes and pushes
    const char* type = offset >= 4 ? "push" : "normal";
    // The low two bits pick the direction within either group: offset 6 is a push, and 6 & 3 = 2
    // gives "up".
    const char* direction = kDirections[offset & 3];
    if (link.empty())
        return Line(Format("<wipe type=\"%s\" direction=\"%s\" start=\"%s\" duration=\"%s\" target=\"%d\"/>", type,
                           direction, Time(start).c_str(), Time(duration).c_str(), target));
    return Line(Format("<wipe type=\"%s\" direction=\"%s\" start=\"%s\" duration=\"%s\" target=\"%d\" url=\"%s\"/>",
                       type, direction, Time(start).c_str(), Time(duration).c_str(), target,
                       EscapeUrlAttribute(link).c_str()));
}

std::string ScriptElements::Animate(int start, int duration, int target) const
{
    return Line(Format("<animate start=\"%s\" duration=\"%s\" target=\"%d\"/>", Time(start).c_str(),
                       Time(duration).c_str(), target));
}
