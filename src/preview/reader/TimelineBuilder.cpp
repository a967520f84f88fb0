/*
 * Turns start tags into a timeline of pictures and effects, one tag at a time. Add is the way in:
 * tags that arrive before the first head are held back, then replayed through Read once ReadHead
 * has settled the time format. Read passes a tag by its name to ReadImage or to ReadEffect, which
 * follows a table of what each effect takes. Finish has to come last, since it drops effects whose
 * picture was never declared and works out a missing clip length. Problems become entries in the
 * timeline's own warning list, and reading goes on.
 */
#include "preview/reader/TimelineBuilder.h"

#include "preview/reader/RealPixAttributes.h"
#include "preview/reader/RealPixReader.h"
#include "preview/reader/RealPixTime.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <strings.h>

namespace {

const std::vector<const char*> kHeadAttributes = {"width",  "height",    "duration",   "bitrate",          "title",
                                                  "author", "copyright", "timeformat", "background-color", "background",
                                                  "url",    "aspect",    "maxfps",     "preroll",          "start"};
const std::vector<const char*> kImageAttributes = {"handle", "name", "mime"};

std::vector<const char*> WithCommonAttributes(std::vector<const char*> names)
{
    names.insert(names.end(), {"start", "url", "maxfps", "aspect"});
    return names;
}

// Ignores case, so "FadeIn" matches "fadein".
bool IsNamed(const std::string& name, const char* expected)
{
    return strcasecmp(name.c_str(), expected) == 0;
}

} // namespace

// One row of the effect table. The flags decide which parts ReadEffect asks for; an effect without
// a target keeps target 0, which CheckTargets lets through unchecked.
struct TimelineBuilder::EffectSyntax {
    const char* element;
    RealPixEffectKind kind;
    bool hasTarget;
    bool hasDuration;
    bool hasColor;
    std::vector<const char*> attributes;
};

const std::vector<TimelineBuilder::EffectSyntax>& TimelineBuilder::GetEffectSyntax()
{
    // Every effect also takes start, url, maxfps and aspect.
    static const std::vector<EffectSyntax> syntax = {
        {"fill", RealPixEffectKind::Fill, false, false, true,
         WithCommonAttributes({"color", "dstx", "dsty", "dstw", "dsth"})},
        {"fadein", RealPixEffectKind::FadeIn, true, true, false,
         WithCommonAttributes({"duration", "target", "srcx", "srcy", "srcw", "srch", "dstx", "dsty", "dstw", "dsth"})},
        {"crossfade", RealPixEffectKind::CrossFade, true, true, false,
         WithCommonAttributes({"duration", "target", "srcx", "srcy", "srcw", "srch", "dstx", "dsty", "dstw", "dsth"})},
        {"fadeout", RealPixEffectKind::FadeOut, false, true, true,
         WithCommonAttributes({"duration", "color", "dstx", "dsty", "dstw", "dsth"})},
        {"wipe", RealPixEffectKind::Wipe, true, true, false,
         WithCommonAttributes({"type", "direction", "duration", "target", "srcx", "srcy", "srcw", "srch", "dstx",
                               "dsty", "dstw", "dsth"})},
        {"viewchange", RealPixEffectKind::ViewChange, false, true, false,
         WithCommonAttributes({"duration", "srcx", "srcy", "srcw", "srch", "dstx", "dsty", "dstw", "dsth"})},
        {"animate", RealPixEffectKind::Animate, true, true, false,
         WithCommonAttributes({"duration", "target", "srcx", "srcy", "srcw", "srch", "dstx", "dsty", "dstw", "dsth"})},
    };
    // Built on the first call and kept for the life of the program, so the row reference handed to
    // ReadEffect stays valid.
    return syntax;
}

void TimelineBuilder::Warn(int line, const std::string& message)
{
    // A full list drops the message silently; the element itself is still handled as usual.
    if (m_timeline.warnings.size() < kMaxRealPixWarnings)
        m_timeline.warnings.push_back({line, message});
}

void TimelineBuilder::Add(RealPixTag tag, const std::string& parent)
{
    // A missing "/>" nests the rest of a hand-written script in one element:
    // each is read as if it stood on its own.
    if (!parent.empty())
        Warn(tag.line, "<" + tag.name + "> inside <" + parent + ">; read as if it stood on its own");
    if (IsNamed(tag.name, "head")) {
        // A second head is ignored whole: effects already read were parsed with the first one's
        // time format, and a change now would mix two units in one timeline.
        if (m_hasHead) {
            Warn(tag.line, "<head> given twice; the first one counts");
            return;
        }
        m_hasHead = true;
        ReadHead(tag);
        // The waiting tags are read before any later one, so effects stay in document order and
        // the positions in m_declaredAt stay right.
        for (const RealPixTag& waiting : m_beforeHead)
            Read(waiting);
        m_beforeHead.clear();
        // clear alone keeps the capacity, which can be large when a long script puts its head
        // late.
        m_beforeHead.shrink_to_fit();
    } else if (!m_hasHead) {
        m_beforeHead.push_back(std::move(tag));
    } else {
        Read(tag);
    }
}

void TimelineBuilder::Read(const RealPixTag& tag)
{
    if (IsNamed(tag.name, "image")) {
        ReadImage(tag);
        return;
    }
    for (const EffectSyntax& syntax : GetEffectSyntax()) {
        if (IsNamed(tag.name, syntax.element)) {
            ReadEffect(tag, syntax);
            return;
        }
    }
    Warn(tag.line, "unknown element <" + tag.name + "> skipped");
}

void TimelineBuilder::ReadHead(const RealPixTag& tag)
{
    RealPixAttributes attributes(tag, kHeadAttributes, m_timeline.warnings);
    m_timeline.headRead = attributes.HasAny();
    RealPixHead& head = m_timeline.head;
    head.line = tag.line;
    // The time format comes first because duration, preroll and start below are parsed with it.
    // The value is an index into the choices, so 1 means milliseconds; no usable value falls back
    // to 0, the clock form.
    const auto format = attributes.GetChoice("timeformat", {"dd:hh:mm:ss.xyz", "milliseconds"}, "dd:hh:mm:ss.xyz");
    head.milliseconds = format.value_or(0) == 1;
    for (const char* name : {"width", "height", "duration", "bitrate"}) {
        if (!attributes.Has(name))
            attributes.Warn(std::string("no ") + name + " given");
    }
    // At this point the field still holds its default, so a missing or unusable width leaves 320,
    // and the height likewise 240.
    head.width = attributes.GetInteger("width", 1, kMaxDisplaySide).value_or(head.width);
    head.height = attributes.GetInteger("height", 1, kMaxDisplaySide).value_or(head.height);
    // 0 stands for no usable duration; Finish then derives one from the effects.
    head.duration = attributes.GetTime("duration", head.milliseconds).value_or(0);
    head.bitrate = attributes.GetInteger("bitrate", 0, INT32_MAX).value_or(0);
    // Older scripts spell the colour "background".
    const char* colorName = attributes.Has("background-color") ? "background-color" : "background";
    head.background = attributes.GetColor(colorName, "black").value_or(0);
    head.aspect = attributes.GetBoolean("aspect", "true").value_or(true);
    head.maxfps = attributes.GetInteger("maxfps", 0, 1000).value_or(0);
    head.preroll = attributes.GetTime("preroll", head.milliseconds).value_or(0);
    head.start = attributes.GetTime("start", head.milliseconds).value_or(0);
    for (auto [name, field] : {std::pair{"title", &head.title}, std::pair{"author", &head.author},
                               std::pair{"copyright", &head.copyright}, std::pair{"url", &head.url}}) {
        if (const std::string* text = attributes.Find(name))
            *field = *text;
    }
}

void TimelineBuilder::ReadImage(const RealPixTag& tag)
{
    RealPixAttributes attributes(tag, kImageAttributes, m_timeline.warnings);
    // Handles start at 1 because 0 in an effect's target means that it has no picture.
    const auto handle = attributes.GetInteger("handle", 1, INT32_MAX);
    const std::string* name = attributes.Find("name");
    if (!handle || !name || name->empty()) {
        attributes.Warn("needs a handle and a name; skipped");
        return;
    }
    if (m_declaredAt.count(*handle) != 0) {
        attributes.Warn("handle " + std::to_string(*handle) + " declared twice; the first one counts");
        return;
    }
    m_timeline.images.push_back({*handle, *name, tag.line});
    // Stores how many effects were kept so far. A picture declared after three effects gets 3, so
    // indexes 0 to 2 came before it and 3 onwards after it; CheckTargets relies on this.
    m_declaredAt[*handle] = m_timeline.effects.size();
}

void TimelineBuilder::ReadEffect(const RealPixTag& tag, const EffectSyntax& syntax)
{
    RealPixAttributes attributes(tag, syntax.attributes, m_timeline.warnings);
    const bool ms = m_timeline.head.milliseconds;
    RealPixEffect effect;
    effect.kind = syntax.kind;
    effect.line = tag.line;
    // The early returns here and for the target come before the effect is appended, so a skipped
    // effect takes no index.
    const auto start = attributes.GetTime("start", ms);
    if (!start) {
        attributes.Warn("no usable start; skipped");
        return;
    }
    effect.start = *start;
    if (syntax.hasDuration) {
        if (!attributes.Has("duration"))
            attributes.Warn("no duration given; it completes at once");
        effect.duration = attributes.GetTime("duration", ms).value_or(0);
    }
    if (syntax.hasTarget) {
        const auto target = attributes.GetInteger("target", 1, INT32_MAX);
        if (!target) {
            attributes.Warn("no usable target; skipped");
            return;
        }
        effect.target = *target;
    }
    if (syntax.hasColor) {
        if (!attributes.Has("color"))
            attributes.Warn("no color given; black is used");
        effect.color = attributes.GetColor("color", "black").value_or(0);
    }
    if (syntax.kind == RealPixEffectKind::Wipe) {
        if (!attributes.Has("type") || !attributes.Has("direction"))
            attributes.Warn("needs a type and a direction; a normal wipe to the left is assumed");
        effect.push = attributes.GetChoice("type", {"normal", "push"}, "normal").value_or(0) == 1;
        // The choices must stay in the order of RealPixDirection, as the index is cast straight to
        // it: "up" gives 2, which is Up.
        effect.direction = static_cast<RealPixDirection>(
            attributes.GetChoice("direction", {"left", "right", "up", "down"}, "left").value_or(0));
    }
    effect.src = attributes.GetRect("src");
    effect.dst = attributes.GetRect("dst");
    // Without a usable value aspect stays -1, and the effect follows the head.
    if (const auto aspect = attributes.GetBoolean("aspect", "the head's aspect setting"))
        effect.aspect = *aspect ? 1 : 0;
    if (const std::string* url = attributes.Find("url"))
        effect.url = *url;
    m_timeline.effects.push_back(std::move(effect));
}

// Effects whose picture is never declared are dropped, in place: the list
// may be long.
void TimelineBuilder::CheckTargets()
{
    std::vector<RealPixEffect>& effects = m_timeline.effects;
    std::size_t kept = 0;
    for (std::size_t i = 0; i < effects.size(); ++i) {
        RealPixEffect& effect = effects[i];
        // Looked up by i, the index before any removal, since m_declaredAt counts effects as they
        // were read.
        const auto declared = m_declaredAt.find(effect.target);
        if (effect.target != 0 && declared == m_declaredAt.end()) {
            Warn(effect.line, "target " + std::to_string(effect.target) + " is never declared; effect skipped");
            continue;
        }
        // The iterator is valid here, because a non-zero target without a declaration has already
        // left the loop. With a stored 3, effect 2 is warned about and effect 3 is not.
        if (effect.target != 0 && declared->second > i)
            Warn(effect.line, "target " + std::to_string(effect.target) + " is declared after its use");
        // Closes the gaps left by dropped effects: if effect 1 of three goes, effect 2 moves to
        // slot 1 and kept ends at 2. The test avoids moving an effect onto itself, which could
        // lose its url.
        if (kept != i)
            effects[kept] = std::move(effect);
        ++kept;
    }
    effects.resize(kept);
}

void TimelineBuilder::CheckEnd(int headDuration)
{
    for (const RealPixEffect& effect : m_timeline.effects) {
        // Only warns; the effect stays in the timeline. A start exactly at the end gives no
        // warning.
        if (effect.start > headDuration)
            Warn(effect.line, "starts at " + FormatClockTime(effect.start) + ", after the clip ends; it never runs");
    }
}

void TimelineBuilder::Finish()
{
    // The waiting tags are read with the default head, so their times are taken in the clock form.
    if (!m_hasHead) {
        Warn(0, "no <head>: a 320 x 240 black display is assumed");
        for (const RealPixTag& waiting : m_beforeHead)
            Read(waiting);
        m_beforeHead.clear();
    }
    // Runs before the clip's end is looked at, so a dropped effect neither draws a warning about
    // the end nor lengthens the clip.
    CheckTargets();
    RealPixHead& head = m_timeline.head;
    // A given duration stands even when effects run past it. Otherwise the latest end wins,
    // whatever the order: a start of 4000 with a duration of 1500 gives 5500. The sum is made in
    // long long and capped at INT32_MAX, as two large ints could overflow. With no effects the
    // duration stays 0.
    if (head.duration > 0) {
        CheckEnd(head.duration);
        return;
    }
    // Without a duration the clip lasts until its last effect ends.
    for (const RealPixEffect& effect : m_timeline.effects)
        head.duration =
            std::max<long long>(head.duration, std::min<long long>(INT32_MAX, 0LL + effect.start + effect.duration));
}
