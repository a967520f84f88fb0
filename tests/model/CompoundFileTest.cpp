/*
 * Checks that compound files survive writing and reading, that other programs agree with both
 * directions, and that damaged input ends in CompoundFileError. Streams are filled by Pattern from
 * a size and a seed, so a test can recompute the expected bytes instead of keeping them. Get32 and
 * Put32 read and patch raw header, FAT and directory fields at fixed offsets, which lets tests
 * inspect or break a file without going through the reader. The tests that call olefile or gsf
 * need those tools on the machine.
 */
#include "internal/CompoundFileFormat.h"
#include "model/CompoundFileReader.h"
#include "model/CompoundFileWriter.h"
#include "support/Command.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <sstream>

namespace {

using Bytes = std::vector<std::uint8_t>;

// The period of 251 is prime and shares no factor with the 64 and 512 byte sector sizes, so
// swapped neighbouring sectors show up as a difference. One 512-byte step changes the value by 512
// * 7 mod 251 = 70.
Bytes Pattern(std::size_t size, unsigned seed)
{
    Bytes bytes(size);
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<std::uint8_t>((i * 7 + seed) % 251);
    return bytes;
}

std::string Hex(const Bytes& bytes)
{
    static const char digits[] = "0123456789abcdef";
    std::string text;
    for (std::uint8_t b : bytes) {
        text += digits[b >> 4];
        text += digits[b & 15];
    }
    return text;
}

std::uint32_t Get32(const Bytes& b, std::size_t at)
{
    // The bytes are little-endian. The top byte is widened to unsigned before the shift, because a
    // byte of 0x80 or more shifted by 24 as an int would reach the sign bit.
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<std::uint32_t>(b[at + 3]) << 24);
}

void Put32(Bytes& b, std::size_t at, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

std::string Tool(const char* name)
{
    return ShellQuote(std::string(SW_SOURCE_DIR) + "/tests/tools/" + name);
}

// Streams as olefile sees them: name -> hex bytes.
std::map<std::string, std::string> ReadWithOlefile(const std::filesystem::path& file)
{
    const CommandResult run =
        RunCommand(std::string(kSystemPython) + " " + Tool("olefile_streams.py") + " " + ShellQuote(file.string()));
    // This is EXPECT and not ASSERT because a fatal assertion needs a function returning void.
    // After a failed run the map is what could be parsed, and the caller's comparisons fail too.
    EXPECT_EQ(run.exitCode, 0);
    std::map<std::string, std::string> streams;
    std::istringstream lines(run.output);
    std::string name, size, hex;
    // A line is name, tab, size, tab, hex. An empty stream has empty hex, and getline still
    // succeeds on it because it consumes the newline.
    while (std::getline(lines, name, '\t') && std::getline(lines, size, '\t') && std::getline(lines, hex))
        streams[name] = hex;
    return streams;
}

// The sizes sit on both sides of two limits: 64 bytes fill one mini sector, and streams of 4096
// bytes or more leave the mini stream for regular sectors.
const std::vector<std::pair<std::string, std::size_t>> kSizes = {
    {"Empty", 0},       {"One", 1},      {"MiniEdge", 63},   {"MiniFull", 64},
    {"BelowCut", 4095}, {"AtCut", 4096}, {"AboveCut", 4097}, {"Large", 70000},
};

// Seeds count up from 1 in the order of kSizes. Tests that compare the contents must walk the list
// in the same order and count the same way.
Bytes BuildSizesFile()
{
    CompoundFileWriter writer;
    unsigned seed = 1;
    for (const auto& [name, size] : kSizes)
        writer.AddStream(name, Pattern(size, seed++));
    return writer.Build();
}

// Checks the directory of a file we wrote: every storage's sibling tree is a
// binary search tree in the format's name order and a valid red-black tree.
void CheckDirectoryTree(const Bytes& file)
{
    // Sector n starts at 512 + n * 512, since the header takes the first 512 bytes. Header offset
    // 48 holds the directory's first sector.
    const std::size_t directory = 512 + Get32(file, 48) * 512; // our writer keeps it contiguous
    auto entryAt = [&](std::uint32_t id) { return directory + id * 128; };
    auto name = [&](std::uint32_t id) {
        std::u16string text;
        // Offset 64 holds the name's length in bytes including its two-byte terminator. "One" has
        // length 8, so k takes 0, 2 and 4 and stops before the terminator.
        for (std::size_t k = 0; k + 2 < (file[entryAt(id) + 64] | (file[entryAt(id) + 65] << 8)) + 0u; k += 2)
            text.push_back(static_cast<char16_t>(file[entryAt(id) + k] | (file[entryAt(id) + k + 1] << 8)));
        return text;
    };
    // Returns the black height of the subtree, counting the missing child as 1. The bounds low and
    // high come from ancestors, so a node is checked against the whole path above it and not just
    // its parent. They point at names held in the callers' frames, which live until the recursion
    // returns. A std::function is used because the lambda has to call itself.
    std::function<int(std::uint32_t, const std::u16string*, const std::u16string*, bool)> check =
        [&](std::uint32_t id, const std::u16string* low, const std::u16string* high, bool parentRed) -> int {
        if (id == CompoundFileFormat::kNoStream)
            return 1;
        const std::u16string own = name(id);
        if (low) {
            EXPECT_LT(CompoundFileFormat::CompareNames(*low, own), 0);
        }
        if (high) {
            EXPECT_LT(CompoundFileFormat::CompareNames(own, *high), 0);
        }
        const bool red = file[entryAt(id) + 67] == CompoundFileFormat::Red;
        EXPECT_FALSE(red && parentRed) << "red child of a red node";
        // In a directory entry, offset 68 is the left sibling, 72 the right sibling and 76 the
        // child that starts a storage's tree.
        const int left = check(Get32(file, entryAt(id) + 68), low, &own, red);
        const int right = check(Get32(file, entryAt(id) + 72), &own, high, red);
        EXPECT_EQ(left, right) << "black heights differ";
        return left + (red ? 0 : 1);
    };
    EXPECT_EQ(file[entryAt(0) + 67], CompoundFileFormat::Black);
    // Passing true for parentRed makes a red top node fail, so the tree's own root has to be
    // black.
    check(Get32(file, entryAt(0) + 76), nullptr, nullptr, true);
}

} // namespace

TEST(CompoundFile, RoundTripKeepsEveryStreamAtTheMiniStreamEdges)
{
    const Bytes file = BuildSizesFile();
    EXPECT_EQ(file.size() % 512, 0u);
    const CompoundFileReader reader(file);
    EXPECT_EQ(reader.GetMajorVersion(), 3);
    EXPECT_EQ(reader.GetStreamNames().size(), kSizes.size());
    // The seed restarts at 1 to repeat the sequence used by BuildSizesFile.
    unsigned seed = 1;
    for (const auto& [name, size] : kSizes)
        EXPECT_EQ(reader.ReadStream(name), Pattern(size, seed++)) << name;
    EXPECT_TRUE(reader.HasStream("atcut")); // names compare upper-cased
    EXPECT_THROW(reader.ReadStream("Missing"), CompoundFileError);
    CheckDirectoryTree(file);
}

TEST(CompoundFile, IndependentReadersReadWhatWeWrite)
{
    TempDir dir;
    const auto path = dir.Write("sizes.cfb", BuildSizesFile());
    const auto streams = ReadWithOlefile(path);
    ASSERT_EQ(streams.size(), kSizes.size());
    unsigned seed = 1;
    for (const auto& [name, size] : kSizes) {
        const Bytes expected = Pattern(size, seed++);
        EXPECT_EQ(streams.at(name), Hex(expected)) << name;
        const CommandResult cat = RunCommand("gsf cat " + ShellQuote(path.string()) + " " + name);
        EXPECT_EQ(cat.exitCode, 0);
        // The command output is compared as raw bytes, including zeros, so the expected string is
        // built from iterators and not from a C string.
        EXPECT_EQ(cat.output, std::string(expected.begin(), expected.end())) << name;
    }
    const CommandResult list = RunCommand("gsf list " + ShellQuote(path.string()));
    EXPECT_NE(list.output.find("70000 Large"), std::string::npos) << list.output;
}

// The counts 1, 3 and 7 fill a binary tree completely, while 2, 6, 8 and 40 leave a partly filled
// last level, where the node colours must even out the black heights. Names run from "a0" to
// "aaaaa4" and start again with "a5", so length and letters both influence the order.
TEST(CompoundFile, ManyStreamsMakeABalancedRedBlackTree)
{
    for (int count : {1, 2, 3, 6, 7, 8, 40}) {
        CompoundFileWriter writer;
        for (int i = 0; i < count; ++i)
            writer.AddStream(std::string(1 + i % 5, 'a') + std::to_string(i), Pattern(10 + i, i));
        const Bytes file = writer.Build();
        SCOPED_TRACE(count);
        CheckDirectoryTree(file);
        const CompoundFileReader reader(file);
        EXPECT_EQ(reader.GetStreamNames().size(), static_cast<std::size_t>(count));
        const int last = count - 1;
        EXPECT_EQ(reader.ReadStream(std::string(1 + last % 5, 'a') + std::to_string(last)), Pattern(10 + last, last));
    }
}

TEST(CompoundFile, LargeFileNeedsDifatSectors)
{
    // More than 109 FAT sectors: 110 * 128 sectors of 512 bytes.
    const Bytes big = Pattern(110 * 128 * 512, 9);
    CompoundFileWriter writer;
    writer.AddStream("Big", big);
    writer.AddStream("Small", Pattern(10, 1));
    const Bytes file = writer.Build();
    // Offset 44 counts the FAT sectors and 72 the DIFAT sectors. The header has room for 109 FAT
    // sector numbers. The data alone takes 110 * 128 sectors, and one FAT sector describes 128, so
    // the rest of the list must move to a DIFAT sector.
    EXPECT_GT(Get32(file, 44), 109u);
    EXPECT_EQ(Get32(file, 72), 1u);
    const CompoundFileReader reader(file);
    EXPECT_EQ(reader.ReadStream("Big"), big);

    TempDir dir;
    const auto path = dir.Write("big.cfb", file);
    const auto streams = ReadWithOlefile(path);
    // The tool prints two hex digits per byte.
    EXPECT_EQ(streams.at("Big").size(), big.size() * 2);
    EXPECT_EQ(streams.at("Small"), Hex(Pattern(10, 1)));
    const CommandResult cat = RunCommand("gsf cat " + ShellQuote(path.string()) + " Big");
    EXPECT_EQ(cat.output.size(), big.size());
}

TEST(CompoundFile, ReadsFilesOfOtherWriters)
{
    TempDir dir;
    // Version 3 uses 512-byte sectors and version 4 uses 4096-byte sectors, so offsets that assume
    // 512 would fail in the second round.
    for (int version : {3, 4}) {
        SCOPED_TRACE(version);
        const auto path = dir.File("foreign" + std::to_string(version) + ".cfb");
        ASSERT_EQ(RunCommand(std::string(kSystemPython) + " " + Tool("foreign_compound_file.py") + " " +
                             ShellQuote(path.string()) + " " + std::to_string(version))
                      .exitCode,
                  0);
        const auto reader = CompoundFileReader::FromFile(path, std::size_t{1} << 24);
        EXPECT_EQ(reader.GetMajorVersion(), version);
        // The storage "Sub" is no stream of the root.
        EXPECT_EQ(reader.GetStreamNames(), (std::vector<std::string>{"Beta", "Alpha", "Delta", "Gamma"}));
        EXPECT_EQ(reader.ReadStream("Alpha"), Pattern(100, 5));
        EXPECT_EQ(reader.ReadStream("Beta"), Pattern(9000, 4));
        EXPECT_EQ(reader.ReadStream("Delta"), Pattern(3000, 5));
        EXPECT_TRUE(reader.ReadStream("Gamma").empty());
    }

    const auto one = dir.Write("one.bin", Pattern(5000, 1));
    const auto two = dir.Write("two.bin", Pattern(300, 2));
    const auto made = dir.File("gsf.ole");
    // The command changes into the directory first so that the streams are named by the bare file
    // names, which ReadStream asks for below.
    ASSERT_EQ(
        RunCommand("cd " + ShellQuote(dir.Path().string()) + " && gsf createole gsf.ole one.bin two.bin").exitCode, 0);
    const auto reader = CompoundFileReader::FromFile(made, std::size_t{1} << 24);
    EXPECT_EQ(reader.ReadStream("one.bin"), Pattern(5000, 1));
    EXPECT_EQ(reader.ReadStream("two.bin"), Pattern(300, 2));
}

TEST(CompoundFile, DamagedFilesAreNotValidDocuments)
{
    // A file with enough sectors that a false FAT count still fits the file.
    CompoundFileWriter writer;
    writer.AddStream("Data", Pattern(400 * 512, 3));
    writer.AddStream("Mini", Pattern(100, 4));
    const Bytes good = writer.Build();
    // Both offsets are taken from the undamaged file, so the lambdas can patch directory entries
    // even after the header is changed.
    const std::uint32_t directory = Get32(good, 48);
    const std::size_t dirOffset = 512 + directory * 512;

    // An entry names the damage and patches a fresh copy of the good file. "directory cycle" takes
    // the FAT to start in sector 0, so entry n lies at 512 + n * 4, and makes the directory sector
    // its own successor. "tree loop" makes entry 1 both its own left and right sibling. A reader
    // without loop checks would not come back from these.
    struct Damage {
        const char* what;
        std::function<void(Bytes&)> apply;
    };
    // clang-format off
    const std::vector<Damage> damages = {
        {"signature",          [](Bytes& b) { b[0] = 0; }},
        {"version",            [](Bytes& b) { b[26] = 5; }},
        {"sector shift",       [](Bytes& b) { b[30] = 12; }},
        {"too short",          [](Bytes& b) { b.resize(300); }},
        {"FAT count",          [](Bytes& b) { Put32(b, 44, 0x7FFFFFFF); }},
        {"FAT sector number",  [](Bytes& b) { Put32(b, 76, 0xFFFFFF00); }},
        {"directory start",    [](Bytes& b) { Put32(b, 48, 100000); }},
        {"directory cycle",    [&](Bytes& b) { Put32(b, 512 + directory * 4, directory); }},
        {"DIFAT loop",         [](Bytes& b) { Put32(b, 44, 300); Put32(b, 72, 2); Put32(b, 68, 5);
                                              // The last four bytes of a DIFAT sector, at 508,
                                              // link to the next one, so sector 5 follows itself.
                                              // A count of 300 FAT sectors exceeds the 109 + 127
                                              // that the header and one DIFAT sector can list, so
                                              // the link has to be followed.
                                              Put32(b, 512 + 5 * 512 + 508, 5); }},
        {"root is no root",    [=](Bytes& b) { b[dirOffset + 66] = 1; }},
        {"huge mini stream",   [=](Bytes& b) { Put32(b, dirOffset + 120, 0xFFFFFF00); }},
        {"tree loop",          [=](Bytes& b) { Put32(b, dirOffset + 128 + 72, 1); Put32(b, dirOffset + 128 + 68, 1); }},
        {"tree out of range",  [=](Bytes& b) { Put32(b, dirOffset + 76, 5000); }},
    };
    // clang-format on
    for (const Damage& damage : damages) {
        Bytes bad = good;
        damage.apply(bad);
        try {
            CompoundFileReader reader(bad);
            // Damage may be found on opening or only when a stream is read, so both happen inside
            // the try.
            for (const std::string& name : reader.GetStreamNames())
                reader.ReadStream(name);
            ADD_FAILURE() << damage.what << " was accepted";
        } catch (const CompoundFileError& error) {
            // With position 0, rfind can match only at the start, so this tests for a prefix.
            EXPECT_EQ(std::string(error.what()).rfind("not a valid document: ", 0), 0u) << damage.what;
        }
    }
}

// Big owns 10 * 512 = 5120 bytes, so 6000 is past its chain, and 0xFFFFFFF0 would wrap if rounded
// up to sectors in 32 bits. Small owns 2 * 64 = 128 bytes, and its false sizes stay below 4096 so
// that it is still looked up in the mini stream.
TEST(CompoundFile, StreamSizesBeyondTheirChainsAreRejected)
{
    CompoundFileWriter writer;
    writer.AddStream("Big", Pattern(5000, 1));  // entry 1: ten regular sectors
    writer.AddStream("Small", Pattern(100, 2)); // entry 2: two mini sectors
    const Bytes good = writer.Build();
    const std::size_t dirOffset = 512 + Get32(good, 48) * 512;
    // clang-format off
    const std::vector<std::tuple<const char*, int, std::uint32_t>> cases = {
        {"Big", 1, 6000}, {"Big", 1, 0xFFFFFFF0}, {"Small", 2, 200}, {"Small", 2, 4000},
    };
    // clang-format on
    for (const auto& [name, entry, size] : cases) {
        Bytes bad = good;
        Put32(bad, dirOffset + entry * 128 + 120, size);
        // Opening the file must succeed with the false size. The error belongs to ReadStream, and
        // an exception here would fail the test.
        const CompoundFileReader reader(bad);
        EXPECT_THROW(reader.ReadStream(name), CompoundFileError) << name << ' ' << size;
    }
}

TEST(CompoundFile, TruncationAnywhereFailsOrKeepsTheData)
{
    CompoundFileWriter writer;
    writer.AddStream("Contents", Pattern(700, 1));
    writer.AddStream("Large", Pattern(4200, 2));
    const Bytes good = writer.Build();
    // Tries each length from 0 to one byte short of the full file. A cut may throw
    // CompoundFileError or leave both streams intact. Wrong bytes or another exception type fail
    // the test. One stream lies in the mini stream and the other in regular sectors, so both read
    // paths are covered.
    for (std::size_t length = 0; length < good.size(); ++length) {
        const Bytes cut(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(length));
        try {
            const CompoundFileReader reader(cut);
            EXPECT_EQ(reader.ReadStream("Contents"), Pattern(700, 1)) << length;
            EXPECT_EQ(reader.ReadStream("Large"), Pattern(4200, 2)) << length;
        } catch (const CompoundFileError&) {
        }
    }
}

TEST(CompoundFile, NamesCompareShorterFirstThenUpperCased)
{
    using CompoundFileFormat::CompareNames;
    using CompoundFileFormat::ToUtf16;
    // clang-format off
    const std::vector<std::tuple<const char*, const char*, int>> cases = {
        {"B",        "aa",                   -1}, // length decides before letters
        {"abc",      "ABD",                  -1},
        {"Contents", "contents",              0}, // case does not count
        {"Zeta",     "alpha",                -1},
        {"Contents", "\x05SummaryInformation", -1},
        {"\xc3\xa9", "\xc3\x89",              0}, // e acute, both cases
        {"_",        "a",                     1}, // 'a' upper-cases to 0x41, below '_' 0x5F
    };
    // clang-format on
    for (const auto& [a, b, expected] : cases) {
        const int result = CompareNames(ToUtf16(a), ToUtf16(b));
        // Reduces the result to -1, 0 or 1, since just the sign is compared. The swapped call
        // below must give the opposite sign, or the order would not suit a search tree.
        EXPECT_EQ((result > 0) - (result < 0), expected) << a << " vs " << b;
        const int reverse = CompareNames(ToUtf16(b), ToUtf16(a));
        EXPECT_EQ((reverse > 0) - (reverse < 0), -expected) << b << " vs " << a;
    }
}
