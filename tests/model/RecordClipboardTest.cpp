#include "model/RecordClipboard.h"
#include "model/RecordLimits.h"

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

// Another program may put any record under our type; only one an editor
// makes comes in, and the reason names what is wrong with the others.
TEST(RecordClipboard, OnlyRecordsAnEditorMakesAreTaken)
{
    const auto record = [](int kind, int duration, std::string text = {}) {
        return MakeRecord(kind, duration, std::move(text));
    };
    struct Case {
        const char* what;
        CRealPixRecord record;
        const char* reason; // nullptr: taken
    };
    const Case cases[] = {
        {"end mark", record(0, 0), "kind 0"},
        {"kind 34", record(34, 3000), "kind 34"},
        {"kind 999", record(999, 3000), "kind 999"},
        {"kind -5", record(-5, 3000), "kind -5"},
        {"negative duration", record(25, -3000, "http://example.com/"), "a negative duration (-3000 ms)"},
        {"NUL in a picture path", record(1, 10000, std::string("/p/sun\0rise.jpg", 16)),
         "a NUL character in its picture path"},
        {"NUL in a link", record(22, 5000, std::string("http://a\0", 9)), "a NUL character in its link"},
        {"link over the limit", record(27, 3000, std::string(kMaxRecordText + 1, 'h')),
         "a link of 65537 bytes, more than the 64 KB a record's text may hold"},
        {"kinds 1 and 33, duration 0, the longest text", record(1, 0, std::string(kMaxRecordText, 'p')), nullptr},
        {"animate", record(33, 120000), nullptr},
    };
    for (const Case& c : cases) {
        std::string error;
        const auto loaded = LoadClipboardRecord(StoreClipboardRecord(c.record), &error);
        if (c.reason == nullptr) {
            EXPECT_EQ(loaded, c.record) << c.what << ": " << error;
            continue;
        }
        EXPECT_EQ(loaded, std::nullopt) << c.what;
        EXPECT_EQ(error, std::string("the clipboard holds a record Slidewright cannot use: ") + c.reason) << c.what;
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

// A selection on the clipboard: its records one after another, each with
// its header, read back in order; a reader of one record takes the first,
// the rest of a longer block is ignored, and one bad record refuses them all.
TEST(RecordClipboard, SeveralRecordsFollowOneAnother)
{
    CRealPixRecord colour;
    colour.kind = 21;
    colour.duration = 2000;
    colour.value = 0x123456;
    const std::vector<CRealPixRecord> records = {Wipe("http://a/1"), colour, Wipe(std::string(300, 'x'))};
    Bytes block = StoreClipboardRecords(records);
    EXPECT_EQ(LoadClipboardRecords(block), records);
    EXPECT_EQ(LoadClipboardRecord(block), records.front());
    block.resize(block.size() + 4096, 0); // a longer block
    EXPECT_EQ(LoadClipboardRecords(block), records);

    Bytes damaged = StoreClipboardRecords(records);
    const std::size_t second = StoreClipboardRecord(records[0]).size();
    damaged[second + 20] = 99; // the second record's kind, outside 1 to 33
    std::string error;
    EXPECT_TRUE(LoadClipboardRecords(damaged, &error).empty());
    EXPECT_EQ(error.rfind(kUnusableRecordMessage, 0), 0u) << error;
    // A header with the record cut short after it.
    Bytes cut = StoreClipboardRecords(records);
    cut.resize(second + 24);
    EXPECT_TRUE(LoadClipboardRecords(cut, &error).empty());
    EXPECT_EQ(error.rfind(kNoRecordMessage, 0), 0u) << error;
}
