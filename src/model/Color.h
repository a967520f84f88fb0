#pragma once

#include <cstdint>
#include <string>

// A colour value is a colour reference 0x00BBGGRR: red in the low byte.
using ColorValue = std::int32_t;

// Only bit 31 set: "no colour" (text that is no colour, unset background).
constexpr ColorValue kNoColor = static_cast<ColorValue>(0x80000000u);

struct NamedColor {
    int kind;         // record kind 5..21
    const char* name; // lower-case name as the script writes it
    const char* text; // #RRGGBB, or nullptr for the custom row
    ColorValue value; // 0x00BBGGRR
};

constexpr int kNamedColorCount = 17; // 16 palette colours + custom
constexpr int kPaletteColorCount = 16;

// Row 0..16 of the named table; row 16 is the custom colour.
const NamedColor& GetNamedColor(int index);
// "Black", "White", ... for rows 0..15 (the colour dialog's list).
const char* GetColorDisplayName(int index);

// "#RRGGBB" with upper-case digits.
std::string FormatColorText(ColorValue value);
// Index 0..15 of the first palette row with exactly this value, else 16.
int FindColorValue(ColorValue value);
// Index 0..15 of the palette name (case and outer white space ignored), else 16.
int FindColorName(const std::string& text);
bool IsColorName(const std::string& text);
// rgb(r,g,b), #RRGGBB or 0x00BBGGRR (any case, blanks ignored); else kNoColor.
ColorValue ParseColorText(const std::string& text);
