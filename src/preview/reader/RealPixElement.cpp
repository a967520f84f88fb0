/*
 * Turns the parsed tree of a script into a RealPixTimeline. CollectElements flattens the tree into
 * one list in document order, ReadScriptElements hands first the head and then the images and
 * effects to an ElementWalk, and Finish checks the result once everything has been read. The walk
 * remembers for each declared handle how many effects came before it, so targets can be judged
 * only at the end. What an effect tag takes is looked up in one table, which steers a single
 * reading method for all kinds.
 */
#include "preview/reader/RealPixElement.h"

#include "preview/reader/RealPixAttributes.h"
#include "preview/reader/RealPixReader.h"
#include "preview/reader/RealPixTime.h"

#include <libxml/tree.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <strings.h>

namespace {

const std::vector<const char*> kHeadAttributes = {"width",  "height",    "duration",   "bitrate",          "title",
                                                  "author", "copyright", "timeformat", "background-color", "background",
                                                  "url",    "aspect",    "maxfps",     "preroll",          "start"};
const std::vector<const char*> kImageAttributes = {"handle", "name", "mime"};

// One row for each effect tag. The flags decide what ReadEffect reads, and attributes what
// RealPixAttributes accepts, so the two must agree: with hasTarget set but "target" not listed,
// the attribute would be ignored as unknown and the effect skipped.
struct EffectSyntax {
    const char* element;
    RealPixEffectKind kind;
    bool hasTarget;
    bool hasDuration;
    bool hasColor;
    std::vector<const char*> attributes;
};

// The table is built on the first call and lives until the program ends, so pointers to its rows,
// as FindEffectSyntax returns them, stay valid.
const std::vector<EffectSyntax>& GetEffectSyntax()
{
    // Every effect also takes start, url, maxfps and aspect.
    static const std::vector<EffectSyntax> syntax = {
        {"fill", RealPixEffectKind::Fill, false, false, true, {"color", "dstx", "dsty", "dstw", "dsth"}},
        {"fadein",
         RealPixEffectKind::FadeIn,
         true,
         true,
         false,
         {"duration", "target", "srcx", "srcy", "srcw", "srch", "dstx", "dsty", "dstw", "dsth"}},
        {"crossfade",
         RealPixEffectKind::CrossFade,
         true,
         true,
         false,
         {"duration", "target", "srcx", "srcy", "srcw", "srch", "dstx", "dsty", "dstw", "dsth"}},
        {"fadeout",
         RealPixEffectKind::FadeOut,
         false,
         true,
         true,
         {"duration", "color", "dstx", "dsty", "dstw", "dsth"}},
        {"wipe",
         RealPixEffectKind::Wipe,
         true,
         true,
         false,
         {"type", "direction", "duration", "target", "srcx", "srcy", "srcw", "srch", "dstx", "dsty", "dstw", "dsth"}},
        {"viewchange",
         RealPixEffectKind::ViewChange,
         false,
         true,
         false,
         {"duration", "srcx", "srcy", "srcw", "srch", "dstx", "dsty", "dstw", "dsth"}},
        {"animate",
         RealPixEffectKind::Animate,
         true,
         true,
         false,
         {"duration", "target", "srcx", "srcy", "srcw", "srch", "dstx", "dsty", "dstw", "dsth"}},
    };
    return syntax;
}

// Returns null for a tag that is no effect, which ReadScriptElements reports as an unknown
// element.
const EffectSyntax* FindEffectSyntax(const xmlNode* node)
{
    for (const EffectSyntax& syntax : GetEffectSyntax()) {
        if (IsElementNamed(node, syntax.element))
            return &syntax;
    }
    return nullptr;
}

// Takes the names by value, so the shared table row stays as it is. For fill, five names become
// nine.
std::vector<const char*> WithCommonAttributes(std::vector<const char*> names)
{
    names.insert(names.end(), {"start", "url", "maxfps", "aspect"});
    return names;
}

void Warn(RealPixTimeline& timeline, int line, const std::string& message)
{
    if (timeline.warnings.size() < 100'000)
        timeline.warnings.push_back({line, message});
}

// Holds references to the lines and the timeline, so both must outlive it. ReadHead has to run
// before ReadEffect, which takes the time format from the head, and Finish has to run last.
class ElementWalk {
public:
    ElementWalk(const RealPixElementLines& lines, RealPixTimeline& timeline) : m_lines(lines), m_timeline(timeline) {}

    int LineOf(const xmlNode* node) const
    {
        // The caller's line map goes first; libxml2's own number serves only for a node the map
        // does not hold.
        const auto it = m_lines.find(node);
        return it == m_lines.end() ? static_cast<int>(xmlGetLineNo(node)) : it->second;
    }

    void ReadHead(const xmlNode* node);
    void ReadImage(const xmlNode* node);
    void ReadEffect(const xmlNode* node, const EffectSyntax& syntax);
    void Finish(bool hasHead);

private:
    void CheckTargets();
    void CheckEnd(int headDuration);

    const RealPixElementLines& m_lines;
    RealPixTimeline& m_timeline;
    // A handle is entered only when its image is accepted, so this also serves as the list of
    // declared handles.
    std::map<int, std::size_t> m_declaredAt; // handle -> effects read before its declaration
};

void ElementWalk::ReadHead(const xmlNode* node)
{
    RealPixAttributes attributes(node, LineOf(node), kHeadAttributes, m_timeline.warnings);
    RealPixHead& head = m_timeline.head;
    // The format is read before any time, because duration, preroll and start are parsed by it.
    // Index 1 is "milliseconds"; a missing or unusable format counts as index 0, the clock
    // notation.
    const auto format = attributes.GetChoice("timeformat", {"dd:hh:mm:ss.xyz", "milliseconds"});
    head.milliseconds = format.value_or(0) == 1;
    // The getters warn only about values that are present but unusable, so absent ones are
    // reported here.
    for (const char* name : {"width", "height", "duration", "bitrate"}) {
        if (!attributes.Has(name))
            attributes.Warn(std::string("no ") + name + " given");
    }
    head.width = attributes.GetInteger("width", 1, kMaxDisplaySide).value_or(head.width);
    head.height = attributes.GetInteger("height", 1, kMaxDisplaySide).value_or(head.height);
    // Zero stands for no usable duration and makes Finish work one out from the effects.
    head.duration = attributes.GetTime("duration", head.milliseconds).value_or(0);
    head.bitrate = attributes.GetInteger("bitrate", 0, INT32_MAX).value_or(0);
    // Older scripts spell the colour "background".
    const char* colorName = attributes.Has("background-color") ? "background-color" : "background";
    head.background = attributes.GetColor(colorName).value_or(0);
    head.aspect = attributes.GetBoolean("aspect").value_or(true);
    head.maxfps = attributes.GetInteger("maxfps", 0, 1000).value_or(0);
    head.preroll = attributes.GetTime("preroll", head.milliseconds).value_or(0);
    head.start = attributes.GetTime("start", head.milliseconds).value_or(0);
    for (auto [name, field] : {std::pair{"title", &head.title}, std::pair{"author", &head.author},
                               std::pair{"copyright", &head.copyright}, std::pair{"url", &head.url}}) {
        if (const std::string* text = attributes.Find(name))
            *field = *text;
    }
}

void ElementWalk::ReadImage(const xmlNode* node)
{
    RealPixAttributes attributes(node, LineOf(node), kImageAttributes, m_timeline.warnings);
    const auto handle = attributes.GetInteger("handle", 1, INT32_MAX);
    const std::string* name = attributes.Find("name");
    // An image refused here never reaches m_declaredAt. With handle 3 but no name, an effect with
    // target 3 is later dropped as undeclared.
    if (!handle || !name || name->empty()) {
        attributes.Warn("needs a handle and a name; skipped");
        return;
    }
    if (m_declaredAt.count(*handle) != 0) {
        attributes.Warn("handle " + std::to_string(*handle) + " declared twice; the first one counts");
        return;
    }
    m_timeline.images.push_back({*handle, *name, attributes.GetLine()});
    // With two effects read so far the value is 2, so the effects at index 0 and 1 came before
    // this declaration.
    m_declaredAt[*handle] = m_timeline.effects.size();
}

// Adds the effect only after all required values have been read: a missing start or target returns
// early and leaves the list unchanged, while other gaps get a default. Fields the row's flags rule
// out keep their initial values.
void ElementWalk::ReadEffect(const xmlNode* node, const EffectSyntax& syntax)
{
    RealPixAttributes attributes(node, LineOf(node), WithCommonAttributes(syntax.attributes), m_timeline.warnings);
    const bool ms = m_timeline.head.milliseconds;
    RealPixEffect effect;
    effect.kind = syntax.kind;
    effect.line = attributes.GetLine();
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
        effect.color = attributes.GetColor("color").value_or(0);
    }
    if (syntax.kind == RealPixEffectKind::Wipe) {
        if (!attributes.Has("type") || !attributes.Has("direction"))
            attributes.Warn("needs a type and a direction; a normal wipe to the left is assumed");
        effect.push = attributes.GetChoice("type", {"normal", "push"}).value_or(0) == 1;
        // The index is cast straight to the enum, so the order of the choices has to match the
        // enumerators' values: "up" gives 2. Without a usable value the index is 0, "left".
        effect.direction = static_cast<RealPixDirection>(
            attributes.GetChoice("direction", {"left", "right", "up", "down"}).value_or(0));
    }
    // Both rectangles are read for every kind. For fill and fadeout the src names are not in the
    // table row, so any that were written have already been ignored.
    effect.src = attributes.GetRect("src");
    effect.dst = attributes.GetRect("dst");
    // Written only when given, so an effect without the attribute stays distinct from an explicit
    // 1 or 0 if the initial value differs from both.
    if (const auto aspect = attributes.GetBoolean("aspect"))
        effect.aspect = *aspect ? 1 : 0;
    if (const std::string* url = attributes.Find("url"))
        effect.url = *url;
    m_timeline.effects.push_back(effect);
}

// Has to wait until all images are read, since an effect may stand before the image it names. That
// case only gets a warning; an effect whose target is never declared is removed.
void ElementWalk::CheckTargets()
{
    // The survivors go into a second list, because i must stay the effect's position as read to be
    // comparable with m_declaredAt. Erasing in place would shift later effects and report wrong
    // ones.
    std::vector<RealPixEffect> kept;
    kept.reserve(m_timeline.effects.size());
    for (std::size_t i = 0; i < m_timeline.effects.size(); ++i) {
        const RealPixEffect& effect = m_timeline.effects[i];
        const auto declared = m_declaredAt.find(effect.target);
        // Handles start at 1, so target 0 means the effect has none and passes unchecked.
        if (effect.target != 0 && declared == m_declaredAt.end()) {
            Warn(m_timeline, effect.line,
                 "target " + std::to_string(effect.target) + " is never declared; effect skipped");
            continue;
        }
        if (effect.target != 0 && declared->second > i)
            Warn(m_timeline, effect.line, "target " + std::to_string(effect.target) + " is declared after its use");
        kept.push_back(effect);
    }
    m_timeline.effects.swap(kept);
}

void ElementWalk::CheckEnd(int headDuration)
{
    for (const RealPixEffect& effect : m_timeline.effects) {
        // An effect starting exactly at the end passes. With a duration of 10000, a start of 12500
        // is reported as 0:12.500, but the effect stays in the list.
        if (effect.start > headDuration)
            Warn(m_timeline, effect.line,
                 "starts at " + FormatClockTime(effect.start) + ", after the clip ends; it never runs");
    }
}

void ElementWalk::Finish(bool hasHead)
{
    if (!hasHead)
        Warn(m_timeline, 0, "no <head>: a 320 x 240 black display is assumed");
    // Goes before the duration is worked out, so that a dropped effect cannot lengthen the clip.
    CheckTargets();
    RealPixHead& head = m_timeline.head;
    // Otherwise the latest end counts: a start of 5000 and a duration of 2000 give 7000. The sum
    // is taken in long long and capped at INT32_MAX, as two large int values could overflow. With
    // no effects the duration stays 0.
    if (head.duration > 0) {
        CheckEnd(head.duration);
        return;
    }
    // Without a duration the clip lasts until its last effect ends.
    for (const RealPixEffect& effect : m_timeline.effects)
        head.duration =
            std::max<long long>(head.duration, std::min<long long>(INT32_MAX, 0LL + effect.start + effect.duration));
}

// Every element below parent in document order. An element inside another
// one (a missing "/>" nests the rest of a hand-written script) is read as if
// it stood on its own. libxml2 limits the depth, so recursion stays shallow.
void CollectElements(const xmlNode* parent, int depth, const ElementWalk& walk, std::vector<const xmlNode*>& elements,
                     RealPixTimeline& timeline)
{
    for (const xmlNode* node = parent->children; node; node = node->next) {
        if (node->type != XML_ELEMENT_NODE)
            continue;
        // At depth 0 the parent is the root, where elements belong; anything deeper was nested in
        // another element.
        if (depth > 0)
            Warn(timeline, walk.LineOf(node),
                 "<" + std::string(reinterpret_cast<const char*>(node->name)) + "> inside <" +
                     reinterpret_cast<const char*>(parent->name) + ">; read as if it stood on its own");
        // Added before its children are visited, which keeps the list in document order.
        elements.push_back(node);
        CollectElements(node, depth + 1, walk, elements, timeline);
    }
}

} // namespace

bool IsElementNamed(const _xmlNode* node, const char* name)
{
    // Null, text and comment nodes give false, so a caller needs no check of its own.
    return node && node->type == XML_ELEMENT_NODE && node->name &&
           strcasecmp(reinterpret_cast<const char*>(node->name), name) == 0;
}

// The root must not be null, as its children are read without a check.
void ReadScriptElements(const _xmlNode* root, const RealPixElementLines& lines, RealPixTimeline& timeline)
{
    ElementWalk walk(lines, timeline);
    std::vector<const xmlNode*> elements;
    CollectElements(root, 0, walk, elements, timeline);
    // The head comes first whatever its place: the time format it names
    // applies to every other element.
    const xmlNode* head = nullptr;
    for (const xmlNode* node : elements) {
        if (!IsElementNamed(node, "head"))
            continue;
        if (head)
            Warn(timeline, walk.LineOf(node), "<head> given twice; the first one counts");
        else
            walk.ReadHead(head = node);
    }
    // Images and effects share one pass in document order. Reading all images first would record 0
    // effects before each of them, and a declaration after its use would go unnoticed.
    for (const xmlNode* node : elements) {
        if (IsElementNamed(node, "head"))
            continue;
        if (IsElementNamed(node, "image"))
            walk.ReadImage(node);
        else if (const EffectSyntax* syntax = FindEffectSyntax(node))
            walk.ReadEffect(node, *syntax);
        else
            Warn(timeline, walk.LineOf(node),
                 "unknown element <" + std::string(reinterpret_cast<const char*>(node->name)) + "> skipped");
    }
    walk.Finish(head != nullptr);
}
