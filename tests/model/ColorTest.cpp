/*
 * Checks the conversions between colour text, 24-bit colour values, palette indexes and record
 * kinds. Values keep red in the low byte, while hash text puts red first, so many cases turn on
 * byte order. The lookups answer a palette index from 0 to 15, or 16 when nothing matches, and
 * table entry 16 is the custom colour. KindOfColorText chains the parser, the value lookup and the
 * name lookup, and the last test runs text through that whole chain.
 */
#include "model/Color.h"
#include "model/RecordKind.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The record kind clipboard text becomes, or -1 for no colour.
int KindOfColorText(const std::string& text)
{
    // The parser goes first and knows no names, so "navy" gives kNoColor here and falls through to
    // the name lookup.
    const ColorValue value = ParseColorText(text);
    // Parsed text cannot end in -1. Without a palette match FindColorValue gives 16, whose kind is
    // the custom one, so #ff8000 becomes 21.
    if (value != kNoColor)
        return GetNamedColor(FindColorValue(value)).kind;
    const int index = FindColorName(text);
    // For a name, index 16 means unknown. It must not turn into the custom kind, because no value
    // was given to go with it.
    return index < kPaletteColorCount ? GetNamedColor(index).kind : -1;
}

} // namespace

TEST(Color, TableTextAndValueAreTheSameColourByteReversed)
{
    for (int i = 0; i < kPaletteColorCount; ++i) {
        const NamedColor& color = GetNamedColor(i);
        // Kinds run parallel to the table: the first palette kind is 5, so red at index 5 has kind
        // 10.
        EXPECT_EQ(color.kind, RecordKind::FirstPaletteColor + i);
        EXPECT_EQ(FormatColorText(color.value), color.text) << color.name;
        EXPECT_EQ(ParseColorText(color.text), color.value) << color.name;
        EXPECT_EQ(FindColorName(color.name), i);
        EXPECT_EQ(FindColorName(GetColorDisplayName(i)), i);
        EXPECT_EQ(std::string(GetKindLabel(color.kind)), std::string("  Color '") + color.name + "'  ");
    }
    EXPECT_EQ(GetNamedColor(16).kind, RecordKind::CustomColor);
    EXPECT_EQ(GetNamedColor(16).text, nullptr);
    EXPECT_EQ(GetNamedColor(5).value, 0x0000FF);  // red
    EXPECT_EQ(GetNamedColor(12).value, 0x800000); // navy
}

TEST(Color, FormatsRedFirstInUpperCase)
{
    // From the low byte up, 0x0080FF is red FF, green 80 and blue 00.
    EXPECT_EQ(FormatColorText(0x0080FF), "#FF8000");
    EXPECT_EQ(FormatColorText(0), "#000000");
    EXPECT_EQ(FormatColorText(0xABCDEF), "#EFCDAB");
    EXPECT_EQ(FormatColorText(kNoColor), "#000000"); // bits 24..31 are not part of the colour
}

TEST(Color, ValueLookupFindsOnlyExactPaletteValues)
{
    EXPECT_EQ(FindColorValue(0x0000FF), 5);
    EXPECT_EQ(FindColorValue(0xFF0000), 13);
    EXPECT_EQ(FindColorValue(0x0000FE), 16);
    // Red with bit 24 set does not match, so the lookup compares the whole number instead of
    // masking the upper byte.
    EXPECT_EQ(FindColorValue(0x010000FF), 16);
    EXPECT_EQ(FindColorValue(kNoColor), 16);
}

TEST(Color, NameLookupIgnoresCaseAndOuterWhiteSpaceOnly)
{
    struct Case {
        const char* text;
        int index;
    };
    // clang-format off
    const Case cases[] = {
        {"navy", 12}, {"Navy", 12}, {"  NAVY \t\n", 12}, {"Fuchsia", 15},
        {"dark blue", 16}, {"light gray", 16}, {"na vy", 16}, {"custom", 16}, {"", 16}, {"grey", 16},
        {"\xA0navy", 16}, {"navy\xC2\xA0", 16},   // only ASCII white space is outer space
    };
    // clang-format on
    for (const Case& c : cases) {
        EXPECT_EQ(FindColorName(c.text), c.index) << '"' << c.text << '"';
        EXPECT_EQ(IsColorName(c.text), c.index < 16) << '"' << c.text << '"';
    }
}

// The 0x form needs eight digits starting with 00: 0xFF0000 has six, and 0x01FF0000 has a non-zero
// top byte. An rgb part may have leading zeros but must not exceed 255, and a number too long for
// an int must be refused instead of wrapping into range.
TEST(Color, ParsesEveryFormAndRejectsTheRest)
{
    struct Case {
        const char* text;
        ColorValue value;
    };
    // clang-format off
    const Case cases[] = {
        // rgb form: decimal, empty parts count as 0, blanks anywhere
        {"rgb(255,0,0)",               0x0000FF},
        {" rgb ( 255 , 0 , 0 ) ",      0x0000FF},
        {"\trgb(\t1,\t2,3)\t",         0x030201},
        {"RGB(1,2,3)",                 0x030201},
        {"rgb(,,)",                    0x000000},
        {"rgb(0255,0,000)",            0x0000FF},
        {"rgb(256,0,0)",               kNoColor},
        {"rgb(0,0,99999999999999)",    kNoColor},
        {"rgb(1,2,3,4)",               kNoColor},
        {"rgb(1,2)",                   kNoColor},
        {"rgb(1,2,-3)",                kNoColor},
        {"rgb(1,2,3",                  kNoColor},
        {"rgb()",                      kNoColor},
        {"rgb(1,\n2,3)",               kNoColor},   // only blanks and tabs are dropped inside
        // hash form: red first
        {"#ff8000",                    0x0080FF},
        {"#FF0000",                    0x0000FF},
        {"#ABCDEF",                    0xEFCDAB},
        {"# ab cd ef",                 0xEFCDAB},
        {"#FFF",                       kNoColor},
        {"#12345G",                    kNoColor},
        {"#1234567",                   kNoColor},
        {"ff8000",                     kNoColor},
        // 0x form: the value itself, blue first
        {"0x00FF0000",                 0xFF0000},
        {"0X00FF0000",                 0xFF0000},
        {"0x000080ff",                 0x0080FF},
        {"0xFF0000",                   kNoColor},
        {"0x0000FF00FF",               kNoColor},
        {"0x01FF0000",                 kNoColor},
        {"0x00FF000G",                 kNoColor},
        // names are not a form of the parser
        {"red",                        kNoColor},
        {"",                           kNoColor},
    };
    // clang-format on
    for (const Case& c : cases)
        EXPECT_EQ(ParseColorText(c.text), c.value) << '"' << c.text << '"';
}

// Expected kinds are the palette index plus 5: navy is 12 + 5 = 17. Kind 21 is index 16, a valid
// colour outside the palette, while -1 marks text that is neither a value nor a name.
TEST(Color, ColorTextBecomesThePaletteKindWhenItCan)
{
    struct Case {
        const char* text;
        int kind;
    };
    // clang-format off
    const Case cases[] = {
        {" rgb( 255 , 0 , 0 ) ", 10},  // red, not a custom colour
        {"#ff8000",              21},
        {"0x00FF0000",           18},  // blue
        {"#FF0000",              10},  // red
        {"  NAVY ",              17},
        {"rgb(,,)",              5},   // black
        {"dark blue",            -1},
    };
    // clang-format on
    for (const Case& c : cases)
        EXPECT_EQ(KindOfColorText(c.text), c.kind) << '"' << c.text << '"';
}
