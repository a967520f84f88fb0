/*
 * Takes one record through the clipboard in two forms, as a binary block and as plain colour text.
 * A stored record must load back equal even when unrelated bytes follow it, while bytes that hold
 * no whole record must yield no value and an error text. Colour text goes another way: a record is
 * built straight from the string and a given duration.
 */
#include "model/RecordClipboard.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

CRealPixRecord Wipe(const std::string& link)
{
    CRealPixRecord record;
    record.kind = 27;
    record.duration = 3000;
    record.text = link;
    return record;
}

} // namespace

TEST(RecordClipboard, ARecordInALongerBlockReadsFromItsStart)
{
    const CRealPixRecord record = Wipe("http://example.com/next");
    Bytes block = StoreClipboardRecord(record);
    // The text adds one byte per character, so the 23 characters here make a block of 60 bytes.
    ASSERT_EQ(block.size(), 20u + 17u + record.text.size());
    block.resize(4096, 0xAB); // the rest of the block another editor handed over
    EXPECT_EQ(LoadClipboardRecord(block), record);
}

TEST(RecordClipboard, BytesThatAreNoRecordAreRefusedWithAReason)
{
    const Bytes whole = StoreClipboardRecord(Wipe("link"));
    Bytes otherClass = whole;
    otherClass[6] = 'X';
    // In turn: no bytes, a record cut one byte short, a full-length record with one wrong byte,
    // and plain text.
    const Bytes cases[] = {{}, Bytes(whole.begin(), whole.end() - 1), otherClass, {'N', 'a', 'v', 'y'}};
    for (const Bytes& bytes : cases) {
        std::string error;
        EXPECT_EQ(LoadClipboardRecord(bytes, &error), std::nullopt) << bytes.size();
        EXPECT_FALSE(error.empty()) << bytes.size();
    }
}

TEST(RecordClipboard, ColourTextBecomesAPaletteOrCustomColourRecord)
{
    struct Case {
        const char* text;
        int kind; // 0: no colour
        // Red sits in the low byte, so #123456 becomes 0x563412, whereas 0x00FF0000 is taken as it
        // stands.
        std::int32_t value;
    };
    const Case cases[] = {
        {"  RGB(0, 0, 128)  ", 17, 0x800000},
        {"Navy", 17, 0x800000},
        {" NAVY\t", 17, 0x800000},
        {"#123456", 21, 0x563412},
        {"rgb(255,0,0)", 10, 0x0000FF},
        {"0x00FF0000", 18, 0xFF0000},
        {"rgb(,,)", 5, 0},
        {"hello", 0, 0},
        {"dark blue", 0, 0},
        {"#FFF", 0, 0},
        {"", 0, 0},
    };
    for (const Case& c : cases) {
        const auto record = ColorRecordFromText(c.text, 7000);
        if (c.kind == 0) {
            EXPECT_EQ(record, std::nullopt) << c.text;
            continue;
        }
        ASSERT_TRUE(record) << c.text;
        EXPECT_EQ(record->kind, c.kind) << c.text;
        EXPECT_EQ(record->value, c.value) << c.text;
        EXPECT_EQ(record->duration, 7000) << c.text;
        EXPECT_EQ(record->text, "") << c.text;
    }
}
