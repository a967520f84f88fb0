/*
 * Turns the attributes of one tag into checked values. The constructor keeps the known ones under
 * lower-case names, and the getters look them up through Find and parse them. A getter gives no
 * value both for a missing attribute and for an unusable one, but warns only about the latter.
 * Warnings carry the tag's name and line and pass through Warn, which caps their number.
 */
#include "preview/reader/RealPixAttributes.h"

#include "model/Color.h"
#include "preview/reader/RealPixReader.h"
#include "preview/reader/RealPixTime.h"

#include <algorithm>
#include <cctype>

namespace {

std::string ToLower(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

std::uint32_t ToRgb(ColorValue value)
{
    const auto bgr = static_cast<std::uint32_t>(value);
    // Swaps the lowest and third bytes and drops the top one: 0x0000FF (red in a ColorValue)
    // becomes 0xFF0000.
    return ((bgr & 0xFF) << 16) | (bgr & 0xFF00) | ((bgr >> 16) & 0xFF);
}

} // namespace

std::optional<std::uint32_t> ParseRealPixColor(const std::string& text)
{
    const int named = FindColorName(text);
    if (named < kPaletteColorCount)
        return ToRgb(GetNamedColor(named).value);
    const ColorValue value = ParseColorText(text);
    // Must be tested before ToRgb, whose result always looks like a real colour.
    if (value == kNoColor)
        return std::nullopt;
    return ToRgb(value);
}

RealPixAttributes::RealPixAttributes(const RealPixTag& tag, const std::vector<const char*>& known,
                                     std::vector<RealPixWarning>& warnings)
    : m_element(ToLower(tag.name)), m_line(tag.line), m_warnings(warnings)
{
    for (const auto& [written, value] : tag.attributes) {
        const std::string name = ToLower(written);
        // The name is already lower case, so the entries of known must be too, or they never
        // match.
        const bool isKnown =
            std::any_of(known.begin(), known.end(), [&](const char* candidate) { return name == candidate; });
        if (!isKnown)
            Warn("unknown attribute '" + name + "' ignored");
        else if (!m_values.emplace(name, value).second)
            Warn("attribute '" + name + "' given twice; the first one counts");
    }
}

// Null when the tag lacks the attribute, and also when the constructor was not given the name as
// known: a getter for an unlisted name never finds a value.
const std::string* RealPixAttributes::Find(const char* name) const
{
    const auto it = m_values.find(name);
    return it == m_values.end() ? nullptr : &it->second;
}

void RealPixAttributes::Warn(const std::string& message) const
{
    if (m_warnings.size() < kMaxRealPixWarnings)
        m_warnings.push_back({m_line, "<" + m_element + ">: " + message});
}

void RealPixAttributes::WarnValue(const char* name, const std::string& value, const std::string& expected,
                                  const char* instead) const
{
    // At most 40 bytes of the value are quoted, which keeps the message short. A null instead
    // leaves out the closing words about what is used.
    Warn(std::string(name) + "=\"" + value.substr(0, 40) + "\" is not " + expected + "; ignored" +
         (instead ? std::string(", ") + instead + " is used" : std::string()));
}

std::optional<int> RealPixAttributes::GetInteger(const char* name, int min, int max) const
{
    const std::string* text = Find(name);
    if (!text)
        return std::nullopt;
    const auto value = ParseMilliseconds(*text);
    // Both bounds are allowed values. One outside them is refused, not clamped to the nearest.
    if (!value || *value < min || *value > max) {
        WarnValue(name, *text, "a whole number from " + std::to_string(min) + " to " + std::to_string(max));
        return std::nullopt;
    }
    return value;
}

std::optional<int> RealPixAttributes::GetTime(const char* name, bool milliseconds) const
{
    const std::string* text = Find(name);
    if (!text)
        return std::nullopt;
    const auto value = ParseRealPixTime(*text, milliseconds);
    if (!value)
        WarnValue(name, *text, milliseconds ? "a time in milliseconds" : "a time (dd:hh:mm:ss.xyz)");
    return value;
}

std::optional<std::uint32_t> RealPixAttributes::GetColor(const char* name, const char* instead) const
{
    const std::string* text = Find(name);
    if (!text)
        return std::nullopt;
    const auto value = ParseRealPixColor(*text);
    if (!value)
        WarnValue(name, *text, "a colour", instead);
    return value;
}

std::optional<bool> RealPixAttributes::GetBoolean(const char* name, const char* instead) const
{
    const auto choice = GetChoice(name, {"false", "true"}, instead);
    if (!choice)
        return std::nullopt;
    // The index follows the order of the list above: 0 is false, 1 is true.
    return *choice == 1;
}

std::optional<int> RealPixAttributes::GetChoice(const char* name, const std::vector<const char*>& choices,
                                                const char* instead) const
{
    const std::string* text = Find(name);
    if (!text)
        return std::nullopt;
    const std::string lower = ToLower(*text);
    // The result is a position in choices, so their order is part of what the caller relies on.
    // They must be lower case, as the text is lowered before comparing.
    for (std::size_t i = 0; i < choices.size(); ++i) {
        if (lower == choices[i])
            return static_cast<int>(i);
    }
    std::string expected;
    // Joins the choices for the warning, as in "false or true".
    for (const char* choice : choices)
        expected += (expected.empty() ? "" : " or ") + std::string(choice);
    WarnValue(name, *text, expected, instead);
    return std::nullopt;
}

RealPixRect RealPixAttributes::GetRect(const char* prefix) const
{
    const std::string base = prefix;
    const std::string names[] = {base + "x", base + "y", base + "w", base + "h"};
    RealPixRect rect;
    // Matched to names by index, so both lists must keep the same order.
    int* fields[] = {&rect.x, &rect.y, &rect.width, &rect.height};
    for (int i = 0; i < 4; ++i) {
        const auto value = GetInteger(names[i].c_str(), 0, 1'000'000);
        if (value) {
            *fields[i] = *value;
            // One usable part is enough: w="50" alone marks the rectangle as set, with width 50. A
            // negative or unreadable part is warned about and then treated like a missing one.
            rect.set = true;
        }
    }
    // A rectangle given in part keeps zero for what is missing; the
    // renderer reads zero width or height as "to the far edge".
    return rect;
}
