/*
 * Converts colours between palette rows, names, written forms and 0x00BBGGRR values. The Find
 * functions search the 16 palette rows and return 16 on a miss, which GetNamedColor maps to the
 * custom row. ParseColorText normalises its input once and then tries three strict parsers in
 * turn, so these can expect lower case and no blanks. Names are not among its forms: "red" gives
 * kNoColor there and has to go through FindColorName.
 */
#include "model/Color.h"

#include "base/Format.h"
#include "model/RecordKind.h"

namespace {

// Text is #RRGGBB (red first); value is 0x00BBGGRR (red in the low byte).
constexpr NamedColor kNamedColors[kNamedColorCount] = {
    {5, "black", "#000000", 0x000000},
    {6, "white", "#FFFFFF", 0xFFFFFF},
    {7, "gray", "#808080", 0x808080},
    {8, "silver", "#C0C0C0", 0xC0C0C0},
    {9, "maroon", "#800000", 0x000080},
    {10, "red", "#FF0000", 0x0000FF},
    {11, "olive", "#808000", 0x008080},
    {12, "yellow", "#FFFF00", 0x00FFFF},
    {13, "green", "#008000", 0x008000},
    {14, "lime", "#00FF00", 0x00FF00},
    {15, "teal", "#008080", 0x808000},
    {16, "aqua", "#00FFFF", 0xFFFF00},
    {17, "navy", "#000080", 0x800000},
    {18, "blue", "#0000FF", 0xFF0000},
    {19, "purple", "#800080", 0x800080},
    {20, "fuchsia", "#FF00FF", 0xFF00FF},
    {RecordKind::CustomColor, "custom", nullptr, 0},
};

// Must stay in the row order of kNamedColors, because one index serves both tables.
constexpr const char* kDisplayNames[kPaletteColorCount] = {
    "Black", "White", "Gray", "Silver", "Maroon", "Red",  "Olive",  "Yellow",
    "Green", "Lime",  "Teal", "Aqua",   "Navy",   "Blue", "Purple", "Fuchsia",
};

// ASCII only, whatever the user's locale: colour texts are ASCII, and a byte
// of a multi-byte character must never be taken for a blank or a letter.
bool IsSpace(char c)
{
    // The range from tab to carriage return also takes in line feed, vertical tab and form feed.
    return c == ' ' || (c >= '\t' && c <= '\r');
}

char ToLower(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string LowerTrimmed(const std::string& text)
{
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && IsSpace(text[begin]))
        ++begin;
    while (end > begin && IsSpace(text[end - 1]))
        --end;
    std::string out;
    out.reserve(end - begin);
    for (std::size_t i = begin; i < end; ++i)
        out += ToLower(text[i]);
    return out;
}

int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1; // the text is lower-cased before this is asked
}

// The caller makes sure that text holds from + count characters. On failure value keeps the digits
// read so far, so it must not be used then.
bool ReadHex(const std::string& text, std::size_t from, std::size_t count, std::uint32_t& value)
{
    value = 0;
    for (std::size_t i = from; i < from + count; ++i) {
        const int digit = HexDigit(text[i]);
        if (digit < 0)
            return false;
        value = value * 16 + static_cast<std::uint32_t>(digit);
    }
    return true;
}

// Decimal digits only, empty counts as 0, at most 255.
bool ReadComponent(const std::string& text, int& value)
{
    value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return false;
        value = value * 10 + (c - '0');
        // Tested after each digit, so a long run of digits stops early and cannot overflow: "300"
        // fails when the third digit makes 300. Leading zeros pass, as in "007".
        if (value > 255)
            return false;
    }
    return true;
}

// Red goes to the low byte: 255, 128, 0 gives 0x0080FF.
ColorValue MakeColor(std::uint32_t red, std::uint32_t green, std::uint32_t blue)
{
    return static_cast<ColorValue>(blue * 65536 + green * 256 + red);
}

bool ParseRgbForm(const std::string& text, ColorValue& color)
{
    if (text.size() < 5 || text.compare(0, 4, "rgb(") != 0 || text.back() != ')')
        return false;
    // Drops the four characters of "rgb(" and the closing bracket: "rgb(1,2,3)" has 10 characters,
    // and the 5 from position 4 are "1,2,3".
    const std::string inner = text.substr(4, text.size() - 5);
    const std::size_t first = inner.find(',');
    if (first == std::string::npos)
        return false;
    const std::size_t second = inner.find(',', first + 1);
    if (second == std::string::npos)
        return false;
    int red = 0, green = 0, blue = 0;
    // A third comma ends up in the blue part and is refused there as a non-digit. Empty parts
    // count as 0, so "rgb(,,)" is black.
    if (!ReadComponent(inner.substr(0, first), red) ||
        !ReadComponent(inner.substr(first + 1, second - first - 1), green) ||
        !ReadComponent(inner.substr(second + 1), blue))
        return false;
    color = MakeColor(red, green, blue);
    return true;
}

bool ParseHashForm(const std::string& text, ColorValue& color)
{
    std::uint32_t red = 0, green = 0, blue = 0;
    // The length is tested first, which keeps the three ReadHex calls inside the text. "#ff8000"
    // gives 0x0080FF.
    if (text.size() != 7 || text[0] != '#' || !ReadHex(text, 1, 2, red) || !ReadHex(text, 3, 2, green) ||
        !ReadHex(text, 5, 2, blue))
        return false;
    color = MakeColor(red, green, blue);
    return true;
}

bool ParseHexValueForm(const std::string& text, ColorValue& color)
{
    std::uint32_t value = 0;
    // Reading starts after "0x" and takes in the two required zeros, so the top byte stays 0 and
    // the result cannot equal kNoColor. "0x000000ff" is red.
    if (text.size() != 10 || text.compare(0, 4, "0x00") != 0 || !ReadHex(text, 2, 8, value))
        return false;
    color = static_cast<ColorValue>(value); // already 0x00BBGGRR, no byte reversal
    return true;
}

} // namespace

const NamedColor& GetNamedColor(int index)
{
    // An index out of range gives the custom row, whose text is nullptr; callers must allow for
    // that.
    if (index < 0 || index >= kNamedColorCount)
        index = kNamedColorCount - 1;
    return kNamedColors[index];
}

const char* GetColorDisplayName(int index)
{
    if (index < 0 || index >= kPaletteColorCount)
        return "Custom";
    return kDisplayNames[index];
}

std::string FormatColorText(ColorValue value)
{
    // The bits above the low 24 are dropped, so kNoColor comes out as "#000000".
    return Format("#%02X%02X%02X", value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}

int FindColorValue(ColorValue value)
{
    for (int i = 0; i < kPaletteColorCount; ++i)
        if (kNamedColors[i].value == value)
            return i;
    return kPaletteColorCount;
}

int FindColorName(const std::string& text)
{
    const std::string name = LowerTrimmed(text);
    // The custom row is not searched, so the text "custom" returns 16 as an unknown name does.
    for (int i = 0; i < kPaletteColorCount; ++i)
        if (name == kNamedColors[i].name)
            return i;
    return kPaletteColorCount;
}

bool IsColorName(const std::string& text)
{
    return FindColorName(text) < kPaletteColorCount;
}

ColorValue ParseColorText(const std::string& text)
{
    std::string compact;
    // LowerTrimmed clears just the ends; this removes the blanks inside, as in "rgb( 1, 2, 3 )". A
    // line break inside stays and makes the parsers fail.
    for (char c : LowerTrimmed(text))
        if (c != ' ' && c != '\t')
            compact += c;
    ColorValue color = kNoColor;
    if (ParseRgbForm(compact, color) || ParseHashForm(compact, color) || ParseHexValueForm(compact, color))
        return color;
    return kNoColor;
}
