/*
 * Pins down the byte format of CArchive and how it fails. An archive made without data stores, and
 * one made from bytes reads, so most tests compare exact bytes and then read them back in the same
 * order. GetRemaining() being 0 shows that a read took neither too few nor too many bytes.
 */
#include "model/Archive.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using Bytes = std::vector<std::uint8_t>;

namespace {

Bytes Stored(const std::string& text)
{
    CArchive ar;
    ar.WriteString(text);
    return ar.GetStoredData();
}

// The count is limited to the size, so output that is too short fails the comparison instead of
// being read past its end.
Bytes Prefix(const Bytes& bytes, std::size_t count)
{
    return Bytes(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(std::min(count, bytes.size())));
}

} // namespace

TEST(Archive, IntegersAreLittleEndianWithoutAlignment)
{
    CArchive ar;
    ar.WriteU8(0xAB);
    ar.WriteU16(0x1234);
    ar.WriteU32(0xDEADBEEF);
    ar.WriteI32(-2);
    // The 1 + 2 + 4 + 4 bytes follow each other without padding, lowest byte first; -2 is stored
    // as FE FF FF FF.
    const Bytes expected = {0xAB, 0x34, 0x12, 0xEF, 0xBE, 0xAD, 0xDE, 0xFE, 0xFF, 0xFF, 0xFF};
    ASSERT_EQ(ar.GetStoredData(), expected);

    CArchive in(expected);
    EXPECT_EQ(in.ReadU8(), 0xAB);
    EXPECT_EQ(in.ReadU16(), 0x1234);
    EXPECT_EQ(in.ReadU32(), 0xDEADBEEFu);
    EXPECT_EQ(in.ReadI32(), -2);
    EXPECT_EQ(in.GetRemaining(), 0u);
}

// Lengths up to 254 take one byte. From 255 on, FF is followed by a 16-bit length, and from 65534
// on by FF FF and a 32-bit one. The word FFFE is not used as a length because it marks 16-bit
// text. 100000 is 0x186A0, stored as A0 86 01 00.
TEST(Archive, StringPrefixGrowsAtEachBoundary)
{
    struct Case {
        std::size_t length;
        Bytes prefix;
    };
    // clang-format off
    const Case cases[] = {
        {0,      {0x00}},
        {1,      {0x01}},
        {254,    {0xFE}},
        {255,    {0xFF, 0xFF, 0x00}},
        {65533,  {0xFF, 0xFD, 0xFF}},
        {65534,  {0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0x00, 0x00}},
        {65535,  {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00}},
        {100000, {0xFF, 0xFF, 0xFF, 0xA0, 0x86, 0x01, 0x00}},
    };
    // clang-format on
    for (const Case& c : cases) {
        const std::string text(c.length, 'x');
        const Bytes bytes = Stored(text);
        EXPECT_EQ(bytes.size(), c.prefix.size() + c.length) << c.length;
        EXPECT_EQ(Prefix(bytes, c.prefix.size()), c.prefix) << c.length;
        CArchive in(bytes);
        EXPECT_EQ(in.ReadString(), text) << c.length;
        EXPECT_EQ(in.GetRemaining(), 0u) << c.length;
    }
}

// FF and the word FFFE announce 16-bit characters, and a second length prefix follows. It counts
// 16-bit units, so the surrogate pair D83D DE00 has length 2 but becomes one character of four
// UTF-8 bytes. A half without its partner becomes a question mark and the unit after it is kept.
TEST(Archive, ReadsSixteenBitCharactersAsUtf8)
{
    struct Case {
        const char* what;
        Bytes bytes;
        std::string text;
    };
    // 300 is 0x012C, so the inner prefix is FF 2C 01.
    Bytes longForm = {0xFF, 0xFE, 0xFF, 0xFF, 0x2C, 0x01}; // 300 characters, 3-byte inner prefix
    for (int i = 0; i < 300; ++i)
        longForm.insert(longForm.end(), {'a', 0x00});
    // clang-format off
    const Case cases[] = {
        {"empty",     {0xFF, 0xFE, 0xFF, 0x00},                                   ""},
        {"ascii",     {0xFF, 0xFE, 0xFF, 0x02, 'o', 0x00, 'k', 0x00},             "ok"},
        {"latin",     {0xFF, 0xFE, 0xFF, 0x01, 0xE9, 0x00},                       "\xC3\xA9"},
        {"euro",      {0xFF, 0xFE, 0xFF, 0x01, 0xAC, 0x20},                       "\xE2\x82\xAC"},
        {"pair",      {0xFF, 0xFE, 0xFF, 0x02, 0x3D, 0xD8, 0x00, 0xDE},           "\xF0\x9F\x98\x80"},
        {"lone half", {0xFF, 0xFE, 0xFF, 0x02, 0x3D, 0xD8, 'a', 0x00},            "?a"},
        {"long",      longForm,                                                   std::string(300, 'a')},
    };
    // clang-format on
    for (const Case& c : cases) {
        CArchive in(c.bytes);
        EXPECT_EQ(in.ReadString(), c.text) << c.what;
        EXPECT_EQ(in.GetRemaining(), 0u) << c.what;
    }
}

// The announced lengths of 0xFFFFFFFF must be refused like any other missing data. For 16-bit text
// the length in bytes is twice that, which no longer fits 32 bits.
TEST(Archive, TruncatedOrOversizedDataThrowsWithAMessage)
{
    using Read = std::function<void(CArchive&)>;
    const Read u8 = [](CArchive& ar) { ar.ReadU8(); };
    const Read u16 = [](CArchive& ar) { ar.ReadU16(); };
    const Read u32 = [](CArchive& ar) { ar.ReadU32(); };
    const Read text = [](CArchive& ar) { ar.ReadString(); };
    struct Case {
        const char* what;
        Bytes bytes;
        Read read;
    };
    // clang-format off
    const Case cases[] = {
        {"no byte",                {},                                        u8},
        {"half a word",            {0x01},                                    u16},
        {"three of four",          {0x01, 0x02, 0x03},                        u32},
        {"empty text",             {},                                        text},
        {"short text",             {0x05, 'a', 'b'},                          text},
        {"prefix cut after FF",    {0xFF},                                    text},
        {"prefix cut in word",     {0xFF, 0x10},                              text},
        {"long prefix cut",        {0xFF, 0xFF, 0xFF, 0x01, 0x00},            text},
        {"4 GB announced",         {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 'a'}, text},
        {"wide prefix cut",        {0xFF, 0xFE, 0xFF},                        text},
        {"wide half character",    {0xFF, 0xFE, 0xFF, 0x01, 'a'},             text},
        {"wide 4 G characters",    {0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, text},
    };
    // clang-format on
    for (const Case& c : cases) {
        CArchive in(c.bytes);
        try {
            c.read(in);
            ADD_FAILURE() << c.what << ": no exception";
        } catch (const CArchiveException& e) {
            // Only CArchiveException is caught, so a failed allocation would fail the test too.
            // The message has to keep the words "archive ends".
            EXPECT_NE(std::string(e.what()).find("archive ends"), std::string::npos) << c.what << ": " << e.what();
        }
    }
}

TEST(Archive, FailedReadLeavesThePositionWhereTheDataEnds)
{
    const Bytes bytes = {0x01, 0x02};
    CArchive in(bytes);
    EXPECT_EQ(in.ReadU8(), 1);
    EXPECT_THROW(in.ReadU32(), CArchiveException);
    // Four bytes were wanted and one was left: the failed read takes nothing, so the position
    // stays 1 and the next byte is still 2.
    EXPECT_EQ(in.GetPosition(), 1u);
    EXPECT_EQ(in.ReadU8(), 2);
}

TEST(Archive, StoringArchiveCannotBeRead)
{
    CArchive ar;
    ar.WriteU32(7);
    EXPECT_TRUE(ar.IsStoring());
    // Four bytes have been written, so it is the storing mode and not a lack of data that makes
    // the read throw.
    EXPECT_THROW(ar.ReadU8(), CArchiveException);
}
