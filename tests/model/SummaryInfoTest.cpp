/*
 * Checks that document summary properties have an exact byte layout, survive reading and
 * rewriting, and count revisions and editing time correctly. Several tests write a CSummaryInfo
 * into a compound file in memory, take the stream back out and inspect it with small decoding
 * helpers, while others drive CPropSet directly on raw bytes. A stream assembled by hand is the
 * input for the round-trip, damage and truncation cases. The helpers rely on one section starting
 * at byte 48, with its size there, its property count at 52 and pairs of id and offset from 56.
 * The fixture pins the clock, so time results are exact. The last test gives a finished file to a
 * Python script, as a check outside this code's own reader.
 */
#include "model/SummaryInfo.h"
#include "base/Clock.h"
#include "model/CompoundFileReader.h"
#include "model/CompoundFileWriter.h"
#include "model/PropSet.h"
#include "support/Command.h"
#include "support/PinnedClock.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>

namespace {

using Bytes = std::vector<std::uint8_t>;

// Reads little-endian without a bounds check, so at + 3 must lie inside b. The top byte is widened
// to unsigned before its shift, because a byte of 0x80 or more shifted by 24 would not fit a
// signed int.
std::uint32_t Get32(const Bytes& b, std::size_t at)
{
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<std::uint32_t>(b[at + 3]) << 24);
}

// Appends the low byte first, the counterpart of Get32: 0x1001 becomes 01 10 00 00.
void Add32(Bytes& b, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

// Goes through a whole compound file and back, so the bytes compared are those a reader of the
// saved file would get. Each call uses a new writer and writes info as it stands at that moment.
Bytes SummaryStream(CSummaryInfo& info)
{
    CompoundFileWriter writer;
    info.Write(writer);
    return CompoundFileReader(writer.Build()).ReadStream(CSummaryInfo::kSummaryStream);
}

Bytes DocSummaryStream(CSummaryInfo& info)
{
    CompoundFileWriter writer;
    info.Write(writer);
    return CompoundFileReader(writer.Build()).ReadStream(CSummaryInfo::kDocSummaryStream);
}

// Returns the ids in table order, which the tests treat as part of the format. Table entries are 8
// bytes each, the id first and then the offset of its value.
std::vector<std::uint32_t> TableIds(const Bytes& stream)
{
    std::vector<std::uint32_t> ids;
    const std::uint32_t count = Get32(stream, 52);
    for (std::uint32_t i = 0; i < count; ++i)
        ids.push_back(Get32(stream, 56 + i * 8));
    return ids;
}

// The bytes of property id in a single-section stream, from its type word on.
Bytes ValueBytes(const Bytes& stream, std::uint32_t id, std::size_t length)
{
    // Offsets in the table count from the start of the section, hence the 48 added to get a
    // position in the stream. The caller chooses the length, and it must not run past the end of
    // the stream. An id that is not in the table gives an empty result, which fails any comparison
    // with expected bytes.
    const std::uint32_t count = Get32(stream, 52);
    for (std::uint32_t i = 0; i < count; ++i) {
        if (Get32(stream, 56 + i * 8) == id) {
            const std::size_t at = 48 + Get32(stream, 60 + i * 8);
            return Bytes(stream.begin() + static_cast<std::ptrdiff_t>(at),
                         stream.begin() + static_cast<std::ptrdiff_t>(at + length));
        }
    }
    return {};
}

// A summary stream written by another program: its own property order,
// every kind of value we keep, two we drop, and a dictionary in the middle.
Bytes ForeignSummaryStream()
{
    std::vector<std::pair<std::uint32_t, Bytes>> values;
    // Puts the type word before the data and pads with zeros to a multiple of 4. For id 2 that is
    // 4 + 7 = 11 bytes, padded to 12.
    auto value = [&values](std::uint32_t id, std::uint32_t type, Bytes data) {
        Bytes bytes;
        Add32(bytes, type);
        bytes.insert(bytes.end(), data.begin(), data.end());
        while (bytes.size() % 4)
            bytes.push_back(0);
        values.emplace_back(id, bytes);
    };
    value(18, 30, {4, 0, 0, 0, 'A', 'p', 'p', 0});
    value(2, 30, {3, 0, 0, 0, 'T', 'i', 0});
    value(1, 2, {0xE4, 0x04});
    value(0x1001, 3, {1, 2, 3, 4});
    value(0x1002, 11, {0xFF, 0xFF});
    value(0x1003, 20, {1, 2, 3, 4, 5, 6, 7, 8});
    value(0x1004, 31, {2, 0, 0, 0, 'h', 0, 0, 0});
    value(0x1005, 65, {3, 0, 0, 0, 9, 8, 7});
    value(0x1006, 72, Bytes(16, 0xAB));
    value(0x1007, 0x101E, {2, 0, 0, 0, 2, 0, 0, 0, 'a', 0, 1, 0, 0, 0, 0});
    value(0x1008, 0x1003, {2, 0, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0});
    value(0x1009, 12, {3, 0, 0, 0, 1, 0, 0, 0}); // a variant: dropped
    value(0x100A, 99, {1, 2, 3, 4});             // unknown type: dropped
    value(10, 64, {0, 0x46, 0xC3, 0x23, 0, 0, 0, 0});
    // The dictionary has no type word: an entry count, then id, length and name for each entry.
    // The entry for id 0 names the section itself, and the other names property 0x1001. Mixed case
    // in that name lets the round-trip test see it come back in lower case.
    Bytes dictionary;
    Add32(dictionary, 2);
    Add32(dictionary, 0);
    Add32(dictionary, 4);
    dictionary.insert(dictionary.end(), {'S', 'e', 'c', 0});
    Add32(dictionary, 0x1001);
    Add32(dictionary, 6);
    dictionary.insert(dictionary.end(), {'M', 'i', 'x', 'E', 'd', 0});
    // Goes in fourth and without padding. The three values before it take 12 + 12 + 8 = 32 bytes,
    // so it starts at offset 160 and, being 30 bytes long, ends at 190. The values after it
    // therefore start at offsets that are not multiples of 4, which the parser has to accept.
    values.insert(values.begin() + 3, {0, dictionary});

    // Room for the size, the count and the table comes first, because value offsets depend on it.
    // With 15 entries this is 8 + 120 = 128 bytes, so the first value has offset 128.
    Bytes section(8 + 8 * values.size(), 0);
    Bytes body;
    for (std::size_t i = 0; i < values.size(); ++i) {
        const std::uint32_t offset = static_cast<std::uint32_t>(section.size() + body.size());
        for (int k = 0; k < 4; ++k) {
            section[8 + i * 8 + k] = static_cast<std::uint8_t>(values[i].first >> (8 * k));
            section[12 + i * 8 + k] = static_cast<std::uint8_t>(offset >> (8 * k));
        }
        body.insert(body.end(), values[i].second.begin(), values[i].second.end());
    }
    section.insert(section.end(), body.begin(), body.end());
    // Filled in after the body is appended, since the size field covers the header, the table and
    // all values.
    for (int k = 0; k < 4; ++k) {
        section[k] = static_cast<std::uint8_t>(section.size() >> (8 * k));
        section[4 + k] = static_cast<std::uint8_t>(values.size() >> (8 * k));
    }
    // The header takes 28 bytes up to and including the section count. The format identifier and
    // offset of the section add 20 more, which is why the section starts at 48.
    Bytes stream = {0xFE, 0xFF, 0, 0, 5, 1, 2, 0};
    stream.insert(stream.end(), CSummaryInfo::kSummaryFormatId.begin(), CSummaryInfo::kSummaryFormatId.end());
    Add32(stream, 1);
    stream.insert(stream.end(), CSummaryInfo::kSummaryFormatId.begin(), CSummaryInfo::kSummaryFormatId.end());
    Add32(stream, 48);
    stream.insert(stream.end(), section.begin(), section.end());
    return stream;
}

class SummaryInfoTest : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture for each test, so a time set by one test does not carry over
    // to the next. The start value is 2023-11-14 22:13:20 UTC.
    PinnedClock clock{1700000000};
};

} // namespace

TEST_F(SummaryInfoTest, FreshStreamsHaveTheirLayoutByteForByte)
{
    CSummaryInfo info;
    info.SetTitle("Show");
    const Bytes summary = SummaryStream(info);

    // Header: byte order, format 0, OS version, class id, one section at 48.
    EXPECT_EQ(Bytes(summary.begin(), summary.begin() + 4), (Bytes{0xFE, 0xFF, 0, 0}));
    EXPECT_EQ(Get32(summary, 4), CPropSet::kOsVersion);
    EXPECT_TRUE(
        std::equal(CSummaryInfo::kSummaryFormatId.begin(), CSummaryInfo::kSummaryFormatId.end(), summary.begin() + 8));
    EXPECT_EQ(Get32(summary, 24), 1u);
    EXPECT_TRUE(
        std::equal(CSummaryInfo::kSummaryFormatId.begin(), CSummaryInfo::kSummaryFormatId.end(), summary.begin() + 28));
    EXPECT_EQ(Get32(summary, 44), 48u);
    EXPECT_EQ(Get32(summary, 48), summary.size() - 48); // the section size ends with the dictionary

    // The order is checked as well as the set: 13 comes before 12, and the dictionary, id 0, is
    // last.
    EXPECT_EQ(TableIds(summary), (std::vector<std::uint32_t>{1, 2, 3, 4, 5, 6, 8, 9, 10, 11, 13, 12, 18, 0}));
    // The code page: UTF-8 here, the system's ANSI code page on Windows.
    const auto page = static_cast<std::uint16_t>(CSummaryInfo::SystemCodePage());
#ifndef _WIN32
    EXPECT_EQ(page, 65001);
#endif
    EXPECT_EQ(ValueBytes(summary, 1, 8),
              (Bytes{2, 0, 0, 0, static_cast<std::uint8_t>(page & 0xFF), static_cast<std::uint8_t>(page >> 8), 0, 0}));
    // The length 5 counts the terminating zero but not the padding: 4 + 4 + 5 = 13 bytes, filled
    // up to 16.
    EXPECT_EQ(ValueBytes(summary, 2, 16), (Bytes{30, 0, 0, 0, 5, 0, 0, 0, 'S', 'h', 'o', 'w', 0, 0, 0, 0}));
    EXPECT_EQ(ValueBytes(summary, 9, 12), (Bytes{30, 0, 0, 0, 2, 0, 0, 0, '0', 0, 0, 0}));
    // One entry for id 0 with a name of length 1, just the terminator, so the section name is
    // empty. These 13 bytes are the very end of the stream, with no padding after them.
    const Bytes dictionary(summary.end() - 13, summary.end());
    EXPECT_EQ(dictionary, (Bytes{1, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0}));
    EXPECT_EQ(ValueBytes(summary, 0, 13), dictionary);

    const Bytes docSummary = DocSummaryStream(info);
    EXPECT_EQ(TableIds(docSummary), (std::vector<std::uint32_t>{1, 7, 0}));
    // Unlike the summary stream, this one leaves the class identifier in its header zero.
    EXPECT_TRUE(std::all_of(docSummary.begin() + 8, docSummary.begin() + 24, [](std::uint8_t b) { return b == 0; }));
    EXPECT_EQ(ValueBytes(docSummary, 7, 8), (Bytes{3, 0, 0, 0, 0, 0, 0, 0}));
    // Header, size and count, three table entries, the two padded values and the unpadded
    // dictionary: 109 bytes.
    EXPECT_EQ(docSummary.size(), 48u + 8 + 3 * 8 + 8 + 8 + 13);
}

TEST_F(SummaryInfoTest, ForeignOrderAndEveryKeptTypeSurviveARoundTrip)
{
    const Bytes foreign = ForeignSummaryStream();
    const CPropSet read = CPropSet::Parse(foreign);
    const CPropSection& section = *read.FindSection(CSummaryInfo::kSummaryFormatId);
    std::vector<std::uint32_t> ids;
    for (const CPropValue& value : section.GetProperties())
        ids.push_back(value.id);
    // The two values of dropped types are gone, and the dictionary is not listed as a property.
    // The others keep the order of the file, not the order of their ids.
    EXPECT_EQ(ids, (std::vector<std::uint32_t>{18, 2, 1, 0x1001, 0x1002, 0x1003, 0x1004, 0x1005, 0x1006, 0x1007, 0x1008,
                                               10}));
    EXPECT_EQ(section.GetName(), "Sec");
    // The entry for id 0 became the section name, so only the one for 0x1001 remains.
    ASSERT_EQ(section.GetDictionary().size(), 1u);
    EXPECT_EQ(section.GetDictionary()[0].second, "mixed");
    EXPECT_EQ(section.GetString(2), "Ti");
    // The count takes 4 bytes, the first string 4 + 2 and the second 4 + 1. The type word and the
    // padding byte at the end are not part of data.
    EXPECT_EQ(section.GetProperty(0x1007)->data.size(), 15u);

    // Serializing a copy leaves read as it was parsed, and section, which is compared below,
    // belongs to read.
    CPropSet copy = read;
    const Bytes written = copy.Serialize();
    const CPropSet again = CPropSet::Parse(written);
    const CPropSection& back = *again.FindSection(CSummaryInfo::kSummaryFormatId);
    // Must stop the test on a mismatch, because the loop indexes both lists with the same i.
    ASSERT_EQ(back.GetProperties().size(), section.GetProperties().size());
    for (std::size_t i = 0; i < section.GetProperties().size(); ++i)
        EXPECT_EQ(back.GetProperties()[i], section.GetProperties()[i]) << i;
    EXPECT_EQ(TableIds(written).back(), 0u); // the dictionary goes last
    EXPECT_EQ(back.GetName(), "Sec");
    EXPECT_EQ(back.GetDictionary(), section.GetDictionary());
    // Writing what was read gives the same bytes again.
    CPropSet third = again;
    EXPECT_EQ(third.Serialize(), written);
}

TEST_F(SummaryInfoTest, PropertiesSetAfterAWriteStayAboveTheDictionary)
{
    // As when the properties pages give a file that lacked it a comment after a save.
    CPropSet set(CSummaryInfo::kSummaryFormatId);
    set.AddSection(CPropSection(CSummaryInfo::kSummaryFormatId));
    set.GetSections()[0].SetString(SummaryProperty::Title, "T");
    // The result is not needed. This call puts the set in the state after a save, before another
    // property is added.
    set.Serialize();
    set.GetSections()[0].SetString(SummaryProperty::Comments, "C");
    const Bytes stream = set.Serialize();
    EXPECT_EQ(TableIds(stream), (std::vector<std::uint32_t>{2, 6, 0}));
    // The dictionary is not padded, so a value placed after it could start off a 4-byte boundary.
    // Checking all three offsets catches that.
    for (std::uint32_t i = 0; i < 3; ++i)
        EXPECT_EQ(Get32(stream, 60 + i * 8) % 4, 0u) << i;
    EXPECT_EQ(CPropSet::Parse(stream).GetSections()[0].GetString(SummaryProperty::Comments), "C");
}

TEST_F(SummaryInfoTest, ReadingAFileKeepsItsPropertiesAndWritesThemBack)
{
    CompoundFileWriter writer;
    writer.AddStream(CSummaryInfo::kSummaryStream, ForeignSummaryStream());
    CSummaryInfo info;
    info.Read(CompoundFileReader(writer.Build()));
    EXPECT_EQ(info.GetTitle(), "Ti");
    EXPECT_EQ(info.GetAppName(), "App");
    EXPECT_EQ(info.GetAuthor(), "");            // absent
    EXPECT_EQ(info.GetPictureCountText(), "0"); // no document summary stream: fresh values
    info.SetAuthor("Ann");
    const Bytes summary = SummaryStream(info);
    const auto ids = TableIds(summary);
    EXPECT_EQ(ids.front(), 18u);
    EXPECT_EQ(ids[ids.size() - 2], 4u); // a new property is appended ...
    EXPECT_EQ(ids.back(), 0u);          // ... and the dictionary still ends the section
    // Our class identifier goes into the header.
    EXPECT_TRUE(
        std::equal(CSummaryInfo::kSummaryFormatId.begin(), CSummaryInfo::kSummaryFormatId.end(), summary.begin() + 8));
}

TEST_F(SummaryInfoTest, MissingOrDamagedStreamsLeaveTheFreshValues)
{
    Bytes damaged = ForeignSummaryStream();
    // Cuts the stream inside the property table, which runs from byte 56 to 176.
    damaged.resize(100);
    Bytes otherSection = ForeignSummaryStream();
    otherSection[28] ^= 0xFF; // the section's format identifier no longer matches
    for (const Bytes& stream : {damaged, otherSection, Bytes{}}) {
        CompoundFileWriter writer;
        writer.AddStream(CSummaryInfo::kSummaryStream, stream);
        CSummaryInfo info;
        // Read must not throw for any of the three streams: an exception here would fail the test.
        info.Read(CompoundFileReader(writer.Build()));
        EXPECT_EQ(info.GetTitle(), "");
        EXPECT_EQ(info.GetRevision(), "0");
        EXPECT_EQ(TableIds(SummaryStream(info)),
                  (std::vector<std::uint32_t>{1, 2, 3, 4, 5, 6, 8, 9, 10, 11, 13, 12, 18, 0}));
    }
}

TEST_F(SummaryInfoTest, MalformedStreamsThrowAndNeverReadPastTheEnd)
{
    const Bytes good = ForeignSummaryStream();
    // A shortened stream may either parse or throw CPropSetException. Any other exception leaves
    // the try block and fails the test.
    for (std::size_t length = 0; length < good.size(); ++length) {
        const Bytes cut(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(length));
        try {
            CPropSet::Parse(cut);
        } catch (const CPropSetException&) {
        }
    }
    // Each case overwrites one 32-bit field of the good stream with a huge value. The string count
    // sits at 180: the section at 48, 8 bytes of size and count, 15 table entries, then the type
    // word of the first value. Adding or removing a value in ForeignSummaryStream changes the 15,
    // and a different first value may have no string count there.
    struct Damage {
        const char* what;
        std::size_t at;
        std::uint32_t value;
    };
    // clang-format off
    const Damage damages[] = {
        {"section count",  24, 0xFFFFFFFF},
        {"section offset", 44, 0x7FFFFFF0},
        {"property count", 52, 0x10000000},
        {"value offset",   60, 0xFFFFFF00},
        {"string count",   48 + 8 + 15 * 8 + 4, 0xFFFFFFF0},
    };
    // clang-format on
    for (const Damage& damage : damages) {
        Bytes bad = good;
        for (int k = 0; k < 4; ++k)
            bad[damage.at + k] = static_cast<std::uint8_t>(damage.value >> (8 * k));
        EXPECT_THROW(CPropSet::Parse(bad), CPropSetException) << damage.what;
    }
}

TEST_F(SummaryInfoTest, RevisionCountsUp)
{
    // clang-format off
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"41", "42"}, {"", "1"}, {"0", "1"}, {"abc", "1"}, {"7x", "8"}, {"4294967295", "0"},
    };
    // clang-format on
    for (const auto& [before, after] : cases) {
        CSummaryInfo info;
        info.SetRevision(before);
        // Leading digits are used and the rest is ignored, so "7x" counts as 7 and text without
        // digits as 0. The number is 32 bits wide and wraps from 4294967295 to 0.
        info.IncrementRevision();
        EXPECT_EQ(info.GetRevision(), after) << before;
    }
}

TEST_F(SummaryInfoTest, EditingTimeAddsUpInMinutes)
{
    CSummaryInfo info;
    info.StartEditingTimer();
    clock.Set(1700000000 + 60 * 60);
    info.AddRunningTime();
    info.StartEditingTimer();
    clock.Set(1700000000 + 95 * 60 + 59);
    // The stored 60 minutes plus a running span of 35 minutes 59 seconds, with the odd seconds cut
    // off rather than rounded.
    EXPECT_EQ(info.GetEditingMinutesText(), "95 min");
    // Asking for the text does not store the running span: the property still holds one hour, in
    // units of 100 nanoseconds.
    EXPECT_EQ(info.GetSummarySection().GetFileTime(SummaryProperty::EditingTime), 60LL * 60 * 10000000);

    // A damaged file's total near the top of the range wraps as the unsigned
    // file time does instead of overflowing.
    const std::uint64_t huge = 0x7FFFFFFFFFFFFFFFull;
    info.SetEditingTime(static_cast<std::int64_t>(huge));
    info.StartEditingTimer();
    clock.Set(1700000000 + 96 * 60 + 59);
    // One more minute has passed since the timer restarted, which is 600000000 units. The sum
    // exceeds the largest signed 64-bit value but fits an unsigned one, so the expected value is
    // computed unsigned.
    EXPECT_EQ(info.GetEditingMinutes(), (huge + 60ull * 10000000) / 600000000);
    info.AddRunningTime();
    EXPECT_EQ(static_cast<std::uint64_t>(*info.GetSummarySection().GetFileTime(SummaryProperty::EditingTime)),
              huge + 60ull * 10000000);
}

TEST_F(SummaryInfoTest, DatesAndPictureCountAsTexts)
{
    CSummaryInfo info;
    // A date that was never set shows as empty text, not as some default date.
    EXPECT_EQ(info.GetCreationDateText(), "");
    EXPECT_EQ(info.GetLastPrintedDateText(), "");
    info.SetCreationTimeNow();
    EXPECT_EQ(info.GetSummarySection().GetFileTime(SummaryProperty::Created), Clock::ToFileTime(1700000000));
    EXPECT_FALSE(info.GetCreationDateText().empty());
    EXPECT_EQ(info.GetPictureCountText(), "0");
    info.SetPictureCount(2);
    EXPECT_EQ(info.GetPictureCountText(), "2");
}

TEST_F(SummaryInfoTest, OlefileDecodesTheProperties)
{
    CSummaryInfo info;
    info.SetTitle("Show");
    info.SetAuthor("Ann Example");
    info.SetComments("two\nlines");
    info.SetAppName("Slidewright");
    info.IncrementRevision();
    info.SetPictureCount(2);
    info.SetCreationTimeNow();
    CompoundFileWriter writer;
    writer.AddStream("Contents", {1, 2, 3});
    info.Write(writer);
    TempDir dir;
    const auto path = dir.Write("summary.rps", writer.Build());
    const CommandResult run = RunCommand(std::string(kSystemPython) + " " +
                                         ShellQuote(std::string(SW_SOURCE_DIR) + "/tests/tools/olefile_summary.py") +
                                         " " + ShellQuote(path.string()));
    ASSERT_EQ(run.exitCode, 0);
    std::map<std::string, std::string> values;
    std::istringstream lines(run.output);
    // Splits at the first equals sign, so a value may contain more of them. A line without one is
    // stored under itself, since npos + 1 wraps to 0.
    for (std::string line; std::getline(lines, line);) {
        const auto equals = line.find('=');
        values[line.substr(0, equals)] = line.substr(equals + 1);
    }
    EXPECT_EQ(values["title"], "Show");
    EXPECT_EQ(values["author"], "Ann Example");
    EXPECT_EQ(values["revision_number"], "1");
    EXPECT_EQ(values["creating_application"], "Slidewright");
    EXPECT_EQ(values["slides"], "2");
    // The code page is stored in 16 bits and read here as signed: 65001 - 65536 = -535. This holds
    // only where the system code page is UTF-8.
    EXPECT_EQ(values["codepage"], "-535");
    // The pinned start time in UTC, so the result does not depend on the time zone of the machine.
    EXPECT_EQ(values["create_time"], "2023-11-14 22:13:20");
}
