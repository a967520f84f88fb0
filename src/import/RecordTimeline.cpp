/*
 * Turns a parsed timeline of overlapping effects into records that play strictly one after
 * another, with notes on what gets lost. Build resolves the pictures, places each effect in turn
 * and appends its records, and at the end turns the start times into durations. Records and their
 * starts grow side by side as parallel lists. The line, start and end of the latest effect, and
 * the index of the record that holds its result, decide how the next effect is placed.
 */
#include "import/RecordTimeline.h"

#include "base/WholeFile.h"

#include "model/RecordKind.h"
#include "model/RecordLimits.h"
#include "preview/reader/RealPixReader.h"
#include "preview/reader/RealPixTime.h"
#include "script/PictureRecords.h"

#include <algorithm>
#include <cctype>
#include <climits>

using namespace RecordKind;

namespace {

// What the records may take of a document, leaving room for its summary and
// the compound file's own tables.
constexpr std::size_t kRecordBudget = kMaxDocumentSize - (std::size_t{1} << 20);

// Halves round up: 1249 gives 1200 and 1250 gives 1300. Negative times become 0, and the upper
// bound is the largest multiple of 100 an int holds. The wide parameter lets callers pass the sum
// of two times without overflow.
int RoundToTenths(long long ms)
{
    return static_cast<int>(std::clamp<long long>((std::max(0LL, ms) + 50) / 100 * 100, 0, INT_MAX / 100 * 100));
}

std::string Time(int ms)
{
    return FormatClockTime(ms);
}

// Whether a record's text holds it: within its limit, without a NUL.
bool FitsRecordText(const std::string& text)
{
    return text.size() <= kMaxRecordText && text.find('\0') == std::string::npos;
}

int ColorKindOf(ColorValue value)
{
    return GetNamedColor(FindColorValue(value)).kind;
}

int WipeKindOf(const RealPixEffect& effect)
{
    int direction = 0; // right, left, up, down
    switch (effect.direction) {
    case RealPixDirection::Right:
        direction = 0;
        break;
    case RealPixDirection::Left:
        direction = 1;
        break;
    case RealPixDirection::Up:
        direction = 2;
        break;
    case RealPixDirection::Down:
        direction = 3;
        break;
    }
    // Relies on the four push kinds, and likewise the four wipe kinds, being numbered in a row as
    // right, left, up, down; an upward push is PushRight + 2.
    return (effect.push ? PushRight : WipeRight) + direction;
}

std::string LowerExtension(const std::string& path)
{
    const auto dot = path.rfind('.');
    const auto slash = path.find_last_of("/\\");
    // A dot before the last slash belongs to a folder, so "a.b/pic" has no extension, while
    // "dir/Pic.PNG" gives "png".
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return {};
    std::string extension = path.substr(dot + 1);
    for (char& c : extension)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return extension;
}

// The kind by the file's content, or by its name when it cannot be read.
int PictureKindFor(const std::string& path)
{
    if (const int kind = PictureKindOf(path); kind != 0)
        return kind;
    const std::string extension = LowerExtension(path);
    if (extension == "gif")
        return GifPicture;
    if (extension == "png")
        return PngPicture;
    // Any other extension, or none at all, counts as JPEG.
    return JpegPicture;
}

// A wipe that takes no time and has no link just makes the picture appear, so AddShown writes the
// picture record alone, without an effect record before it.
bool IsZeroWipe(const RealPixEffect& effect)
{
    return effect.kind == RealPixEffectKind::Wipe && !effect.push && effect.direction == RealPixDirection::Right &&
           effect.duration == 0 && effect.url.empty();
}

bool ShowsPicture(RealPixEffectKind kind)
{
    return kind == RealPixEffectKind::FadeIn || kind == RealPixEffectKind::CrossFade || kind == RealPixEffectKind::Wipe;
}

} // namespace

ColorValue ToColorValue(std::uint32_t rgb)
{
    // Swaps the red and blue bytes and drops the top one: 0x112233 becomes 0x332211.
    return static_cast<ColorValue>(((rgb & 0xFFu) << 16) | (rgb & 0xFF00u) | ((rgb >> 16) & 0xFFu));
}

RecordTimeline::RecordTimeline(const RealPixTimeline& timeline, int headLine, const PictureLocator& locate,
                               std::vector<RealPixWarning>& notes)
    : m_timeline(timeline), m_headLine(headLine), m_locate(locate), m_notes(notes)
{
}

void RecordTimeline::Note(int line, const std::string& message)
{
    // Past the limit further notes are dropped silently. Notes the caller's list already holds
    // count towards it.
    if (m_notes.size() < kMaxRealPixWarnings)
        m_notes.push_back({line, message});
}

void RecordTimeline::Build()
{
    // The pictures come first, because every effect with a target looks its picture up in the
    // table this fills.
    ReadPictures();
    NoteHead();
    for (const RealPixEffect& effect : m_timeline.effects) {
        if (!AddEffect(effect))
            break;
    }
    // Also runs when the loop stopped early, since the records placed so far still have a duration
    // of 0.
    Finish();
}

void RecordTimeline::ReadPictures()
{
    for (const RealPixImage& image : m_timeline.images) {
        const ScriptPicture found = m_locate(image.name);
        Picture picture;
        picture.line = image.line;
        picture.path = found.path;
        picture.usable = !found.path.empty();
        const std::string named = "picture " + std::to_string(image.handle) + " (" + image.name + ")";
        if (found.web && !picture.usable)
            Note(image.line,
                 named + " is a web address and no copy of it is beside the script: its effects are left out");
        else if (found.web)
            Note(image.line, named + " is a web address; records hold files, so its copy " + found.path + " is used");
        else if (!picture.usable)
            Note(image.line, named + " names no file: its effects are left out");
        else if (!FitsRecordText(picture.path)) {
            Note(image.line, "picture " + std::to_string(image.handle) + "'s path (" +
                                 std::to_string(picture.path.size()) + " bytes) is more than a record holds (" +
                                 FormatByteLimit(kMaxRecordText) + ", no NUL): its effects are left out");
            // Marking the picture unusable is what makes IsLeftOut drop its effects later.
            picture.usable = false;
        }
        if (picture.usable)
            picture.kind = PictureKindFor(picture.path);
        // If a handle is declared twice, emplace keeps the first declaration.
        m_pictures.emplace(image.handle, std::move(picture));
    }
}

void RecordTimeline::NoteHead()
{
    if (!m_timeline.head.aspect)
        Note(m_headLine, "aspect=\"false\" left out: records keep each picture's aspect ratio");
}

bool RecordTimeline::AddEffect(const RealPixEffect& effect)
{
    // Comes before the budget test, so an element that adds no record anyway doesn't end the
    // conversion.
    if (IsLeftOut(effect))
        return true;
    // Tested before appending, so the last element may exceed the budget by its own few records.
    // The budget lies 1 MiB below the document limit.
    if (m_bytes > kRecordBudget) {
        Note(effect.line, "the document is full (a document holds at most " + std::to_string(kMaxDocumentSize >> 20) +
                              " MB): this element and every one after it are left out");
        return false;
    }
    // The lookup can't fail here, because IsLeftOut has already dropped effects whose picture
    // isn't in the table. A target of 0 means no picture.
    const Picture* picture = effect.target != 0 ? &m_pictures.at(effect.target) : nullptr;
    if (picture && picture->line > effect.line)
        Note(effect.line, "picture " + std::to_string(effect.target) + " is declared at line " +
                              std::to_string(picture->line) +
                              ", after this effect; the record names its file all the same");
    const int start = RoundToTenths(effect.start);
    // The end is rounded by itself rather than the duration: a start of 1240 lasting 120 becomes
    // 1200 to 1400, so it lasts 200. The 0LL makes the sum wide enough not to overflow.
    const int end = std::max(start, RoundToTenths(0LL + effect.start + effect.duration));
    // Gets the times before placement, so its note on times is about rounding only; PlaceStart
    // notes a shift itself.
    NoteUnheld(effect, start, end);
    const int placed = PlaceStart(effect, start);
    // Moved later, it ends as much later, within the range of a time.
    const int placedEnd = RoundToTenths(0LL + placed + (end - start));
    if (effect.kind == RealPixEffectKind::Animate)
        AddAnimate(*picture, effect.line, placed, placedEnd);
    else
        AddShown(effect, picture, placed, placedEnd);
    return true;
}

// An element no record can stand for, noted (a picture that cannot be used
// was noted at its declaration).
bool RecordTimeline::IsLeftOut(const RealPixEffect& effect)
{
    const int clipEnd = m_timeline.head.duration;
    // An effect that starts exactly at the clip's end is still kept.
    if (effect.start > clipEnd) {
        Note(effect.line, "starts at " + Time(effect.start) + ", after the clip ends at " + Time(clipEnd) +
                              ": left out, as the player never runs it");
        return true;
    }
    if (effect.kind == RealPixEffectKind::ViewChange) {
        Note(effect.line, "viewchange left out: records cannot pan or zoom, so the display keeps what it shows");
        return true;
    }
    if (effect.target == 0)
        return false;
    const auto found = m_pictures.find(effect.target);
    if (found == m_pictures.end() || !found->second.usable)
        return true;
    const int kind = found->second.kind;
    // A still GIF passes as well, as AddAnimate changes its record to a GIF animation.
    if (effect.kind == RealPixEffectKind::Animate && kind != GifPicture && kind != GifAnimation) {
        Note(effect.line, "animate of picture " + std::to_string(effect.target) +
                              ", which is no GIF: left out, as records animate only a GIF");
        return true;
    }
    return false;
}

void RecordTimeline::NoteUnheld(const RealPixEffect& effect, int start, int end)
{
    if (effect.kind == RealPixEffectKind::Fill && effect.dst.set)
        Note(effect.line, "destination rectangle left out: a colour record fills the whole display");
    else if (effect.src.set || effect.dst.set)
        Note(effect.line,
             "source and destination rectangles left out: records show the whole picture on the whole display");
    if (effect.aspect == 0)
        Note(effect.line, "aspect=\"false\" left out: records keep each picture's aspect ratio");
    if (!effect.url.empty() && effect.kind == RealPixEffectKind::Fill)
        Note(effect.line, "url left out: a colour record has no link");
    if (!effect.url.empty() && effect.kind == RealPixEffectKind::Animate)
        Note(effect.line, "url left out: an animate record has no link");
    if (!FitsRecordText(effect.url))
        Note(effect.line, "url left out: its " + std::to_string(effect.url.size()) +
                              " bytes are more than a record's link holds (" + FormatByteLimit(kMaxRecordText) +
                              ", no NUL)");
    if (start != effect.start || end - start != effect.duration)
        Note(effect.line, "times kept in tenths of a second: starts at " + Time(start) + " and lasts " +
                              Time(end - start) + " (" + Time(effect.start) + " and " + Time(effect.duration) +
                              " in the script)");
}

// Where the element's records start: records play one after another, so an
// element never starts before the one before it began, and one that starts
// while the effect before it runs cuts that effect short.
int RecordTimeline::PlaceStart(const RealPixEffect& effect, int start)
{
    if (m_records.empty()) {
        // Until the first element the display shows the background.
        if (start > 0) {
            // This record begins at 0 and lasts until the first element: with a start of 1500 the
            // background shows for 1500 ms.
            const ColorValue background = ToColorValue(m_timeline.head.background);
            Append(ColorKindOf(background), 0, "", background);
            m_holdFrom = 0;
        }
        return start;
    }
    const std::string line = std::to_string(m_lastLine);
    // With the last effect running from 2000 to 5000, a start of 1500 is moved to 2000, while a
    // start of 3000 stays and cuts that effect off. A negative m_holdFrom means the last element
    // was an animate, which has no record after it to fill a gap, so its own record stretches.
    if (start < m_lastStart) {
        Note(effect.line, "starts at " + Time(start) + ", before the element at line " + line + " (at " +
                              Time(m_lastStart) + "); records play one after another, so it starts then" +
                              (m_lastEnd > m_lastStart ? " and that effect completes at once" : ""));
        start = m_lastStart;
    } else if (start < m_lastEnd) {
        Note(effect.line, "starts at " + Time(start) + " while the effect at line " + line + " runs until " +
                              Time(m_lastEnd) + "; records play one after another, so that effect ends at " +
                              Time(start));
    } else if (m_holdFrom < 0 && start > m_lastEnd) {
        Note(m_lastLine, "the animation ends at " + Time(m_lastEnd) + "; its record lasts until " + Time(start) +
                             ", when the next element starts");
    }
    // Pulls the record that holds the last result back to the new start. A fade at 2000 with its
    // picture at 5000, followed by an element at 3000, gets the picture at 3000: the fade then
    // lasts 1000 and the picture 0. This keeps the starts in ascending order, without which Finish
    // would compute negative durations. An animate needs no change, as its record simply ends
    // sooner.
    if (start < m_lastEnd && m_holdFrom >= 0) {
        for (std::size_t i = static_cast<std::size_t>(m_holdFrom); i < m_starts.size(); ++i)
            m_starts[i] = start;
    }
    return start;
}

// A fill, a fade, a wipe or a fade out: the effect record, then the
// picture or colour it leaves on the display.
void RecordTimeline::AddShown(const RealPixEffect& effect, const Picture* picture, int start, int end)
{
    const ColorValue color = ToColorValue(effect.color);
    // These are the placed times, not those of the script, because the next element is compared
    // with where this one really went.
    m_lastLine = effect.line;
    m_lastStart = start;
    m_lastEnd = end;
    if (effect.kind == RealPixEffectKind::Fill) {
        Append(ColorKindOf(color), start, "", color);
        m_holdFrom = static_cast<int>(m_records.size()) - 1;
        return;
    }
    if (IsZeroWipe(effect)) {
        Append(picture->kind, start, picture->path);
        m_holdFrom = static_cast<int>(m_records.size()) - 1;
        return;
    }
    if (ShowsPicture(effect.kind)) {
        int kind = WipeKindOf(effect);
        if (effect.kind != RealPixEffectKind::Wipe) {
            // A fade in and a cross fade blend alike; the writer writes a
            // cross fade after a picture and a fade in after a colour.
            const int before = m_records.empty() ? 0 : m_records.back().kind;
            // With no record before it, the kind is 0 and the result is a fade in. An animate
            // record counts as a picture, since it leaves one on the display.
            kind = IsPictureKind(before) || IsAnimateKind(before) ? CrossFade : FadeIn;
        }
        // The effect record carries the link and the picture record the path. A wipe from 2000 to
        // 3000 becomes a wipe record at 2000 and a picture record at 3000.
        Append(kind, start, effect.url);
        Append(picture->kind, end, picture->path);
    } else {
        // Only a fade out gets this far: fills returned above, view changes were left out and
        // animates go to AddAnimate.
        Append(FadeOut, start, effect.url);
        Append(ColorKindOf(color), end, "", color);
    }
    m_holdFrom = static_cast<int>(m_records.size()) - 1;
}

// An animate follows the GIF animation it plays: the picture record just
// before, or one shown at the animation's start.
void RecordTimeline::AddAnimate(const Picture& picture, int line, int start, int end)
{
    m_lastLine = line;
    m_lastStart = start;
    m_lastEnd = end;
    // No record follows the animate to hold its result, and -1 tells PlaceStart and Finish so.
    m_holdFrom = -1;
    const bool shown =
        !m_records.empty() && IsPictureKind(m_records.back().kind) && m_records.back().text == picture.path;
    if (!shown)
        Append(GifAnimation, start, picture.path);
    // Changes either the picture record already there or the one just appended. An appended one
    // shares its start with the animate record, so it ends up with a duration of 0.
    m_records.back().kind = GifAnimation;
    Append(Animate, start, "");
}

void RecordTimeline::Append(int kind, int start, const std::string& text, ColorValue value)
{
    // Text that doesn't fit is stored as empty, which is how a link that NoteUnheld reported gets
    // dropped. The duration of 0 stands only until Finish sets it.
    m_records.push_back(MakeRecord(kind, 0, FitsRecordText(text) ? text : std::string(), value));
    m_starts.push_back(start);
    // Running total that AddEffect compares with the budget.
    m_bytes += StoredRecordSize(m_records.back());
}

// Each record lasts until the next starts; the last one until the clip ends.
void RecordTimeline::Finish()
{
    // The code below takes the last start, which needs at least one record.
    if (m_records.empty())
        return;
    int end = RoundToTenths(m_timeline.head.duration);
    // An effect that outlasts the clip isn't cut; the presentation grows instead. With a clip of
    // 8000 and an effect ending at 9000, the end becomes 9000.
    if (end < m_lastEnd) {
        Note(m_lastLine, "runs past the clip's end at " + Time(end) + "; the presentation lasts until it ends at " +
                             Time(m_lastEnd));
        end = m_lastEnd;
    } else if (m_holdFrom < 0 && end > m_lastEnd) {
        Note(m_lastLine,
             "the animation ends at " + Time(m_lastEnd) + "; its record lasts until the clip ends at " + Time(end));
    }
    // The last duration is this end minus the last start, so the end must not lie before it.
    end = std::max(end, m_starts.back());
    for (std::size_t i = 0; i < m_records.size(); ++i) {
        // Starts of 0, 1500 and 2500 with an end of 10000 give durations of 1500, 1000 and 7500.
        const int next = i + 1 < m_records.size() ? m_starts[i + 1] : end;
        m_records[i].duration = next - m_starts[i];
    }
}
