/*
 * Checks the byte layout of a single record, alone and behind a class header, in both schemas. A
 * record is stored as kind, duration, text with a length prefix, value and, from schema 2 on, a
 * stamp. Tests that load a bare record set the schema on the archive first, while
 * LoadWithClassHeader takes it from the header. Stored bytes are compared with literal bytes as
 * well as read back, so an error made alike in Store and Load still shows.
 */
#include "model/RealPixRecord.h"
#include "model/Archive.h"

#include "support/TimeZoneScope.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using Bytes = std::vector<std::uint8_t>;

namespace {

// The default argument is evaluated at each call, so an omitted stamp follows the time zone in
// effect at that moment.
CRealPixRecord Record(int kind, int duration, std::string text, int value, TimeValue stamp = DefaultStamp())
{
    CRealPixRecord record;
    record.kind = kind;
    record.duration = duration;
    record.text = std::move(text);
    record.value = value;
    record.stamp = stamp;
    return record;
}

Bytes Stored(const CRealPixRecord& record)
{
    CArchive ar;
    record.Store(ar);
    return ar.GetStoredData();
}

void Append(Bytes& bytes, std::initializer_list<std::uint8_t> more)
{
    bytes.insert(bytes.end(), more);
}

} // namespace

// Schema 2 is set by hand because these bytes carry no class header. The expected stamp bytes hold
// for UTC. The length byte sits between duration and value, so the fields after it are not
// aligned: 10000 is 0x2710, stored as 10 27 00 00, and the 00 that follows is the empty text.
TEST(RealPixRecord, StoresFieldsInOrderAsLittleEndianBytes)
{
    // Default stamp in UTC: 315619200 = 0x12CFF780.
    struct Case {
        const char* what;
        CRealPixRecord record;
        Bytes bytes;
    };
    // clang-format off
    const Case cases[] = {
        {"red",  Record(10, 10000, "", 255),
         {0x0A,0,0,0, 0x10,0x27,0,0, 0x00, 0xFF,0x00,0x00,0x00, 0x80,0xF7,0xCF,0x12}},
        {"navy", Record(17, 5000, "", 8388608),
         {0x11,0,0,0, 0x88,0x13,0,0, 0x00, 0x00,0x00,0x80,0x00, 0x80,0xF7,0xCF,0x12}},
        {"fade with link", Record(22, 3000, "ab", 0, -1),
         {0x16,0,0,0, 0xB8,0x0B,0,0, 0x02,'a','b', 0,0,0,0, 0xFF,0xFF,0xFF,0xFF}},
        {"damaged kind and negative duration", Record(-1, -100, "", 0, 0),
         {0xFF,0xFF,0xFF,0xFF, 0x9C,0xFF,0xFF,0xFF, 0x00, 0,0,0,0, 0,0,0,0}},
    };
    // clang-format on
    for (const Case& c : cases) {
        const Bytes bytes = Stored(c.record);
        EXPECT_EQ(bytes, c.bytes) << c.what;
        CArchive in(bytes);
        in.SetObjectSchema(2);
        CRealPixRecord back;
        back.Serialize(in);
        EXPECT_EQ(back, c.record) << c.what;
    }
}

// The fixed part is four 32-bit fields and one length byte, 17 bytes. From 255 characters on, the
// length byte becomes the marker FF followed by a 16-bit length, which adds two bytes and gives
// 19.
TEST(RealPixRecord, TextLengthDecidesThePrefix)
{
    // A picture path of n < 255 characters takes 17 + n bytes.
    EXPECT_EQ(Stored(Record(1, 10000, std::string(254, 'p'), 0)).size(), 17u + 254u);
    const Bytes bytes = Stored(Record(1, 10000, std::string(255, 'p'), 0));
    ASSERT_EQ(bytes.size(), 19u + 255u);
    EXPECT_EQ(Bytes(bytes.begin() + 8, bytes.begin() + 12), (Bytes{0xFF, 0xFF, 0x00, 'p'}));
}

// The first record ends after its value, 4 + 4 + 1 + 3 + 4 = 16 bytes. Reading a stamp there would
// swallow the second record's kind, 0x0A, and shift the fields behind it.
TEST(RealPixRecord, SchemaOneHasNoStampAndTheNextRecordFollowsItsValue)
{
    TimeZoneScope berlin(kBerlinZone); // the default stamp is made in the zone in effect
    Bytes bytes = {0x01, 0, 0, 0, 0x10, 0x27, 0, 0, 0x03, 'a', '.', 'j', 0x07, 0, 0, 0};
    Append(bytes, {0x0A, 0, 0, 0, 0xE8, 0x03, 0, 0, 0x00, 0xFF, 0, 0, 0});
    CArchive in(bytes);
    in.SetObjectSchema(1);
    CRealPixRecord first;
    CRealPixRecord second;
    first.Serialize(in);
    second.Serialize(in);
    EXPECT_EQ(first, Record(1, 10000, "a.j", 7, DefaultStamp()));
    EXPECT_EQ(second, Record(10, 1000, "", 255, DefaultStamp()));
    // Local midnight in this zone comes one hour before midnight UTC, hence the 3600 seconds less.
    EXPECT_EQ(first.stamp, 315619200 - 3600);
    EXPECT_EQ(in.GetRemaining(), 0u);
}

TEST(RealPixRecord, StampIsReadAsSignedThirtyTwoBits)
{
    CRealPixRecord record = Record(1, 0, "", 0, -86400);
    const Bytes bytes = Stored(record);
    CArchive in(bytes);
    in.SetObjectSchema(2);
    CRealPixRecord back;
    back.Load(in);
    EXPECT_EQ(back.stamp, -86400);
    // A 64-bit stamp beyond the archive's range keeps the nearest end.
    record.stamp = TimeValue{1} << 40;
    // Cutting 2^40 down to its low 32 bits would store 0. The expected bytes are 0x7FFFFFFF, the
    // largest signed value.
    const Bytes clamped = Stored(record);
    EXPECT_EQ(Bytes(clamped.end() - 4, clamped.end()), (Bytes{0xFF, 0xFF, 0xFF, 0x7F}));
}

// The record takes 21 bytes, and cuts from 0 to 20 fall in every field. At 20 just the last stamp
// byte is missing, yet kind, duration, text and value must not have reached the target either.
// Load therefore may not assign fields until the whole record has been read.
TEST(RealPixRecord, TruncatedRecordThrowsAndLeavesTheTargetUnchanged)
{
    const Bytes whole = Stored(Record(22, 3000, "link", 0));
    const CRealPixRecord before = Record(5, 1, "keep", 0);
    for (std::size_t cut = 0; cut < whole.size(); ++cut) {
        const Bytes part(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(cut));
        CArchive in(part);
        in.SetObjectSchema(2);
        CRealPixRecord target = before;
        EXPECT_THROW(target.Load(in), CArchiveException) << "cut at " << cut;
        EXPECT_EQ(target, before) << "cut at " << cut;
    }
}

TEST(RealPixRecord, ClassHeaderRoundTrip)
{
    const CRealPixRecord record = Record(3, 2500, "/pics/anim.gif", 0x1234, 953822230);
    CArchive ar;
    record.StoreWithClassHeader(ar);
    const Bytes& bytes = ar.GetStoredData();
    // The header is the new-class tag FFFF, the schema 2, the name length 14 and the name without
    // terminator: 2 + 2 + 2 + 14 = 20 bytes.
    const Bytes header = {0xFF, 0xFF, 0x02, 0x00, 0x0E, 0x00, 'C', 'R', 'e', 'a',
                          'l',  'P',  'i',  'x',  'R',  'e',  'c', 'o', 'r', 'd'};
    ASSERT_GE(bytes.size(), header.size());
    EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + 20), header);
    EXPECT_EQ(bytes.size(), header.size() + Stored(record).size());

    CArchive in(bytes);
    EXPECT_EQ(CRealPixRecord::LoadWithClassHeader(in), record);
    EXPECT_EQ(in.GetRemaining(), 0u);
}

// Nothing calls SetObjectSchema here, so the 1 in the header must reach the record's loading.
// Otherwise the missing stamp would run past the end of the archive. Kind 0x21 is 33.
TEST(RealPixRecord, ClassHeaderWithSchemaOneLoadsWithoutStamp)
{
    Bytes bytes = {0xFF, 0xFF, 0x01, 0x00, 0x0E, 0x00};
    for (char c : std::string("CRealPixRecord"))
        bytes.push_back(static_cast<std::uint8_t>(c));
    Append(bytes, {0x21, 0, 0, 0, 0x10, 0x27, 0, 0, 0x00, 0, 0, 0, 0});
    CArchive in(bytes);
    EXPECT_EQ(CRealPixRecord::LoadWithClassHeader(in), Record(33, 10000, "", 0));
}

// Each case damages one part of a good header or cuts the bytes short, and the message must name
// what was found. Changing the first byte to 01 turns the little-endian tag into 0xFF01, and a
// length of 0x0D is reported as 13 characters.
TEST(RealPixRecord, BadClassHeadersAreRejected)
{
    CArchive ar;
    Record(1, 1, "x", 0).StoreWithClassHeader(ar);
    const Bytes good = ar.GetStoredData();
    struct Case {
        const char* what;
        Bytes bytes;
        const char* message;
    };
    Bytes wrongTag = good;
    wrongTag[0] = 0x01; // a reference to an earlier class, which a lone record cannot have
    Bytes wrongLength = good;
    wrongLength[4] = 0x0D;
    Bytes wrongName = good;
    wrongName[6] = 'X';
    // clang-format off
    const Case cases[] = {
        {"empty",        {},                             "archive ends"},
        {"tag only",     {0xFF, 0xFF},                   "archive ends"},
        {"wrong tag",    wrongTag,                       "tag 0xFF01"},
        {"name length",  wrongLength,                    "13 characters"},
        {"wrong name",   wrongName,                      "XRealPixRecord"},
        {"cut in name",  Bytes(good.begin(), good.begin() + 12), "archive ends"},
        {"cut in record", Bytes(good.begin(), good.end() - 1),   "archive ends"},
    };
    // clang-format on
    for (const Case& c : cases) {
        CArchive in(c.bytes);
        try {
            CRealPixRecord::LoadWithClassHeader(in);
            // Reached only if loading succeeded. The other cases still run, because the failure is
            // recorded without leaving the loop.
            ADD_FAILURE() << c.what << ": no exception";
        } catch (const CArchiveException& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << c.what << ": " << e.what();
        }
    }
}
