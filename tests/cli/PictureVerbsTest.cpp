/*
 * Runs the info and convert verbs of the command-line tool on a tiny bitmap and checks exit codes,
 * messages and written files. SmallBmp supplies the picture; a test writes it into its own
 * TempDir, passes the path to RunTool and examines the CliRun that comes back. The expected codes
 * are 0 for success, 1 when the work itself failed and 2 for wrong usage.
 */
#include "base/MemoryProfile.h"
#include "cli/CliRun.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace {

// A 2 x 1 24-bit bitmap: red, then blue.
std::vector<std::uint8_t> SmallBmp()
{
    // Bitmap fields are little-endian and the values here fit in one byte, so setting the lowest
    // byte of a field is enough. 54 header bytes plus one row of 2 x 3 pixel bytes, padded to 8,
    // make the 62.
    std::vector<std::uint8_t> bytes(62, 0);
    // clang-format off
    const std::pair<size_t, std::uint8_t> fields[] = {
        {0, 'B'}, {1, 'M'}, {2, 62}, {10, 54}, {14, 40}, {18, 2}, {22, 1}, {26, 1}, {28, 24},
        // The pixels: red (blue, green, red bytes), then blue, then two padding bytes.
        {56, 255}, {57, 255}};
    // clang-format on
    for (const auto& [offset, value] : fields)
        bytes[offset] = value;
    return bytes;
}

} // namespace

TEST(InfoVerb, PrintsTheInformationOfEachPicture)
{
    TempDir dir;
    const auto bmp = dir.Write("a.bmp", SmallBmp()).string();
    const CliRun one = RunTool({"info", bmp});
    EXPECT_EQ(one.code, 0) << one.err;
    // rfind from position 0 can match only at the start, so this tests a prefix and leaves the
    // varying date open.
    EXPECT_EQ(one.out.rfind("Dimensions: 2 x 1\nSize: 62 bytes\nDate Modified: ", 0), 0u) << one.out;
    EXPECT_EQ(one.out.find('\r'), std::string::npos);

    // The missing picture stands in the middle to show that the one after it is still printed.
    // With several pictures, each block is headed by its path.
    const CliRun two = RunTool({"info", bmp, dir.File("missing.gif").string(), bmp});
    EXPECT_EQ(two.code, 1);
    EXPECT_EQ(two.out.rfind(bmp + ":\nDimensions: 2 x 1\n", 0), 0u) << two.out;
    EXPECT_NE(two.out.find("\n\n" + bmp + ":\n"), std::string::npos) << two.out;
    EXPECT_NE(two.err.find("cannot read " + dir.File("missing.gif").string()), std::string::npos);

    EXPECT_EQ(RunTool({"info"}).code, 2);
}

TEST(ConvertVerb, ConvertsWithTheProfileLevelOrTheGivenOne)
{
    TempDir dir;
    const auto bmp = dir.Write("a.bmp", SmallBmp()).string();
    MemoryProfile profile;
    profile.WriteProfileInt("Conv", "Qual", 12);
    const CliRun fromProfile = RunTool({"convert", bmp, dir.File("p.jpg").string()}, &profile);
    EXPECT_EQ(fromProfile.code, 0) << fromProfile.err;
    const CliRun lowest = RunTool({"convert", bmp, dir.File("l.jpg").string(), "--quality", "0"}, &profile);
    EXPECT_EQ(lowest.code, 0) << lowest.err;
    const CliRun noProfile = RunTool({"convert", bmp, dir.File("d.jpg").string()});
    EXPECT_EQ(noProfile.code, 0) << noProfile.err;
    // Level 12 (quality 100) gives a larger file than level 0.
    EXPECT_GT(std::filesystem::file_size(dir.File("p.jpg")), std::filesystem::file_size(dir.File("l.jpg")));
    // The command leaves the user's settings alone.
    EXPECT_EQ(profile.GetProfileInt("Conv", "Qual", -1), 12);
}

TEST(ConvertVerb, ReaderStatusIsTheMessage)
{
    TempDir dir;
    const auto bad = dir.WriteText("bad.bmp", "BA not a bitmap").string();
    const CliRun notBmp = RunTool({"convert", bad, dir.File("x.jpg").string()});
    EXPECT_EQ(notBmp.code, 1);
    EXPECT_EQ(notBmp.err, "slidewright-cli: Not a valid BMP File\n");
    EXPECT_FALSE(std::filesystem::exists(dir.File("x.jpg")));

    // The parent folders do not exist, and convert is expected to fail and not to create them.
    const auto target = dir.File("no/folder/x.jpg").string();
    const CliRun noFolder = RunTool({"convert", dir.Write("a.bmp", SmallBmp()).string(), target});
    EXPECT_EQ(noFolder.code, 1);
    EXPECT_NE(noFolder.err.find("Can't open " + target), std::string::npos) << noFolder.err;
}

TEST(ConvertVerb, WrongUsage)
{
    // No a.bmp is written for these, yet the code must be 2 and not 1: the arguments are judged
    // before the picture is. Levels run from 0 to 12, so -1 and 13 fall just outside.
    const std::vector<std::vector<std::string>> cases = {
        {"convert"},
        {"convert", "a.bmp"},
        {"convert", "a.bmp", "b.jpg", "--quality"},
        {"convert", "a.bmp", "b.jpg", "--quality", "13"},
        {"convert", "a.bmp", "b.jpg", "--quality", "-1"},
        {"convert", "a.bmp", "b.jpg", "--quality", "7x"},
        {"convert", "a.bmp", "b.jpg", "--colour"},
        {"convert", "a.bmp", "b.jpg", "c.jpg"},
    };
    for (const auto& args : cases) {
        const CliRun run = RunTool(args);
        EXPECT_EQ(run.code, 2) << args.size();
        EXPECT_NE(run.err.find("usage: slidewright-cli convert"), std::string::npos) << run.err;
    }
}
