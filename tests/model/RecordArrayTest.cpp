/*
 * Checks how record arrays are stored and loaded: a count, then a tag before each element that
 * introduces a class, refers back to one, or refers back to a record. Classes and records share
 * one numbering that starts at 1, so the class in front of the first record is 1 and that record
 * is 2. Writer assembles such archives by hand, including forms that StoreRecordArray is not shown
 * to produce, and Load passes the bytes to LoadRecordArray. Malformed input must end in
 * CArchiveException.
 */
#include "model/RecordArray.h"
#include "model/Archive.h"
#include "model/RecordKind.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using Bytes = std::vector<std::uint8_t>;

CRealPixRecord Record(int kind, int duration, std::string text, int value)
{
    CRealPixRecord record;
    record.kind = kind;
    record.duration = duration;
    record.text = std::move(text);
    record.value = value;
    // A constant stamp keeps the expected bytes independent of the time zone, unlike DefaultStamp.
    record.stamp = 1000000000;
    return record;
}

// Builds archive bytes piece by piece.
struct Writer {
    CArchive ar;
    Writer& U16(std::uint16_t v)
    {
        ar.WriteU16(v);
        return *this;
    }
    Writer& U32(std::uint32_t v)
    {
        ar.WriteU32(v);
        return *this;
    }
    // The name is a parameter so that a test can write a foreign class. Its length is stored
    // without the terminator.
    Writer& ClassHeader(std::uint16_t schema, const char* name = CRealPixRecord::kClassName)
    {
        ar.WriteU16(0xFFFF);
        ar.WriteU16(schema);
        ar.WriteU16(static_cast<std::uint16_t>(std::strlen(name)));
        ar.WriteBytes({reinterpret_cast<const std::uint8_t*>(name), std::strlen(name)});
        return *this;
    }
    // Pass false for stamp together with a schema 1 header. The two are not tied together here,
    // and a mismatch would shift the records that follow.
    Writer& Fields(const CRealPixRecord& r, bool stamp = true)
    {
        ar.WriteI32(r.kind);
        ar.WriteI32(r.duration);
        ar.WriteString(r.text);
        ar.WriteI32(r.value);
        if (stamp)
            ar.WriteI32(static_cast<std::int32_t>(r.stamp));
        return *this;
    }
    // Returns a copy, so the bytes outlive a temporary Writer at the end of a chain.
    Bytes Data() const { return ar.GetStoredData(); }
};

std::vector<CRealPixRecord> Load(const Bytes& bytes)
{
    CArchive ar(bytes);
    return LoadRecordArray(ar);
}

const CRealPixRecord kA = Record(RecordKind::JpegPicture, 10000, "/pics/a.jpg", 0);
const CRealPixRecord kB = Record(10, 5000, "", 255);
const CRealPixRecord kC = Record(RecordKind::FadeIn, 3000, "http://x", 0);

} // namespace

TEST(RecordArray, EmptyArrayIsACountOfZeroWithoutClassHeader)
{
    CArchive ar;
    StoreRecordArray(ar, {});
    EXPECT_EQ(ar.GetStoredData(), (Bytes{0, 0}));
    EXPECT_TRUE(Load(ar.GetStoredData()).empty());
}

// The second and third records have the tag 0x8001: the class flag 0x8000 plus index 1, the class
// introduced before the first record.
TEST(RecordArray, ThreeRecordsCarryTheClassHeaderOnce)
{
    CArchive ar;
    StoreRecordArray(ar, {kA, kB, kC});
    const Bytes expected =
        Writer{}.U16(3).ClassHeader(2).Fields(kA).U16(0x8001).Fields(kB).U16(0x8001).Fields(kC).Data();
    EXPECT_EQ(ar.GetStoredData(), expected);
    EXPECT_EQ(Load(expected), (std::vector<CRealPixRecord>{kA, kB, kC}));
}

// 65534 is the largest count that fits the 16-bit form, because 0xFFFF is the marker for a 32-bit
// count behind it. 70000 is 0x11170, so its third count byte is 1 and a reader that kept 16 bits
// would get 4464.
TEST(RecordArray, LargeCountsUseThe32BitForm)
{
    for (std::size_t count : {65534u, 65535u, 70000u}) {
        const std::vector<CRealPixRecord> records(count, kB);
        CArchive ar;
        StoreRecordArray(ar, records);
        const Bytes& data = ar.GetStoredData();
        if (count < 65535) {
            EXPECT_EQ(data[0] | (data[1] << 8), static_cast<int>(count));
        } else {
            EXPECT_EQ(data[0] | (data[1] << 8), 0xFFFF);
            EXPECT_EQ(data[2] | (data[3] << 8) | (data[4] << 16), static_cast<int>(count));
        }
        EXPECT_EQ(Load(data).size(), count);
    }
}

// Six elements are counted but five records come back, because the null one is dropped. The tag
// 0x7FFF announces a 32-bit tag, in which the class flag moves to the top bit: 0x80000001 is class
// 1 again. A tag without the flag repeats an earlier record, so 2 gives kA once more and 3 gives
// kB. Null takes no index, otherwise kB would be 4.
TEST(RecordArray, ReadsTheWholePersistentObjectFormat)
{
    // Index 1 is the class, 2 the first record, 3 the second.
    // clang-format off
    const Bytes data = Writer{}
                           .U16(0xFFFF).U32(6)       // the 32-bit count
                           .ClassHeader(2).Fields(kA)
                           .U16(0).U16(0x7FFF).U32(0x80000001u).Fields(kB) // null, then a 32-bit class tag
                           .U16(0x0002)              // the first record again
                           .U16(0x7FFF).U32(3)       // the second record, by a 32-bit tag
                           .U16(0x8001).Fields(kC)
                           .Data();
    // clang-format on
    EXPECT_EQ(Load(data), (std::vector<CRealPixRecord>{kA, kB, kA, kB, kC}));
}

TEST(RecordArray, SchemaOneRecordsHaveNoStamp)
{
    const Bytes data = Writer{}.U16(2).ClassHeader(1).Fields(kA, false).U16(0x8001).Fields(kB, false).Data();
    // The size is asserted before indexing. The second record is the one checked, since a stamp
    // wrongly read after the first would spoil it.
    const auto records = Load(data);
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[1].value, 255);
    EXPECT_EQ(records[1].stamp, DefaultStamp());
}

// Indexes must exist and be of the right sort. After one class and one record, 0x8002 uses the
// record as a class, 0x0001 uses the class as a record, and 9 was never given out. The false count
// of 0xFFFFFFFF must end in the same exception instead of a huge allocation.
TEST(RecordArray, MalformedArraysThrow)
{
    // clang-format off
    const std::vector<std::pair<const char*, Bytes>> cases = {
        {"other class",        Writer{}.U16(1).ClassHeader(2, "CRealPixRecorx").Fields(kA).Data()},
        {"class before any",   Writer{}.U16(1).U16(0x8001).Fields(kA).Data()},
        {"record as class",    Writer{}.U16(2).ClassHeader(2).Fields(kA).U16(0x8002).Fields(kB).Data()},
        {"class as record",    Writer{}.U16(2).ClassHeader(2).Fields(kA).U16(0x0001).Data()},
        {"unknown record",     Writer{}.U16(2).ClassHeader(2).Fields(kA).U16(0x0009).Data()},
        {"huge 32-bit tag",    Writer{}.U16(1).U16(0x7FFF).U32(0xFFFFFFFFu).Data()},
        {"count beyond data",  Writer{}.U16(0xFFFF).U32(0xFFFFFFFFu).ClassHeader(2).Fields(kA).Data()},
        {"truncated record",   Writer{}.U16(1).ClassHeader(2).U32(1).Data()},
    };
    // clang-format on
    for (const auto& [what, data] : cases)
        EXPECT_THROW(Load(data), CArchiveException) << what;
}

TEST(RecordArray, RepeatedReferencesCannotOutgrowTheArchive)
{
    // A long text, then two-byte references to its record: copying each would
    // need thousands of times the archive's size.
    const std::uint32_t references = 5000;
    Writer writer;
    writer.U16(0xFFFF)
        .U32(references + 1)
        .ClassHeader(2)
        .Fields(Record(RecordKind::JpegPicture, 1, std::string(60000, 'p'), 0));
    for (std::uint32_t i = 0; i < references; ++i)
        writer.U16(0x0002);
    EXPECT_THROW(Load(writer.Data()), CArchiveException);

    // A few copies of short records stay readable.
    const Bytes few = Writer{}.U16(4).ClassHeader(2).Fields(kA).U16(0x0002).U16(0x0002).U16(0x0002).Data();
    EXPECT_EQ(Load(few), (std::vector<CRealPixRecord>{kA, kA, kA, kA}));
}
