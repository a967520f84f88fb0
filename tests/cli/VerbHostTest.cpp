/*
 * Checks which commands RunCliWith passes to a host function, what the host is handed, and when
 * the settings store is opened. RunWithHost supplies string streams and RecordingHost, which
 * appends each call to g_hostCalls; that list outlives a test, so a test that reads it must clear
 * it first. The last test exercises LazyProfile alone.
 */
#include "base/MemoryProfile.h"
#include "cli/CliVerbs.h"
#include "cli/FullVerbs.h"
#include "cli/LazyProfile.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

// What the host was handed, for the commands slidewright-cli does not run itself.
struct HostCall {
    std::string command;
    std::vector<std::string> args;
};
std::vector<HostCall> g_hostCalls;

int RecordingHost(const CliVerb& command, const std::vector<std::string>& args, const CliOptions&, CliContext&)
{
    g_hostCalls.push_back({command.name, args});
    // A code unlike 0, 1 and 2, so a test can tell the host's result, passed back unchanged, from
    // one made by the tool itself.
    return 7;
}

struct HostedRun {
    int code;
    std::string out;
    std::string err;
};

HostedRun RunWithHost(const std::vector<std::string>& args, Profile& profile)
{
    std::istringstream in;
    std::ostringstream out, err;
    CliContext context{in, out, err, profile};
    const int code = RunCliWith(args, context, RecordingHost);
    return {code, out.str(), err.str()};
}

// A 1 x 1 24-bit bitmap.
std::vector<std::uint8_t> TinyBmp()
{
    // The headers take 14 + 40 = 54 bytes and the single row 4, its 3 bytes of colour padded to a
    // multiple of four: 58 in all. The numbers in a bitmap header are little-endian and these are
    // all below 256, so setting the lowest byte of each is enough.
    std::vector<std::uint8_t> bytes(58, 0);
    const std::pair<size_t, std::uint8_t> fields[] = {{0, 'B'}, {1, 'M'}, {2, 58}, {10, 54}, {14, 40},
                                                      {18, 1},  {22, 1},  {26, 1}, {28, 24}};
    for (const auto& [offset, value] : fields)
        bytes[offset] = value;
    return bytes;
}

} // namespace

// Every command is either run by slidewright-cli itself or by the full tool.
TEST(VerbHost, EveryCommandHasOneFunction)
{
    for (const CliVerb& command : GetCliVerbs()) {
        const bool full = FindFullVerb(command.name) != nullptr;
        // Two booleans must differ, so a command with both functions fails, and so does one with
        // neither.
        EXPECT_NE(command.run != nullptr, full) << command.name;
    }
}

// Usage errors and help are answered before a command goes to the host,
// which then gets its arguments exactly as given.
TEST(VerbHost, GetsTheHostedCommandsArgumentsAsGiven)
{
    MemoryProfile profile;
    g_hostCalls.clear();
    const HostedRun help = RunWithHost({"render", "--help"}, profile);
    EXPECT_EQ(help.code, 0);
    EXPECT_EQ(help.out.rfind("usage: slidewright-cli render", 0), 0u) << help.out;
    EXPECT_EQ(RunWithHost({"lint", "--fps", "3"}, profile).code, 2);
    EXPECT_TRUE(g_hostCalls.empty());

    // The bare -- and the -x after it must reach the host too, not be consumed on the way. The
    // command's name travels separately and is not among the arguments.
    const std::vector<std::string> args = {"show.rp", "--at", "1:30", "-o", "frame.png", "--", "-x"};
    std::vector<std::string> line = {"render"};
    line.insert(line.end(), args.begin(), args.end());
    EXPECT_EQ(RunWithHost(line, profile).code, 7);
    ASSERT_EQ(g_hostCalls.size(), 1u);
    EXPECT_EQ(g_hostCalls[0].command, "render");
    EXPECT_EQ(g_hostCalls[0].args, args);
}

// The settings store is opened by the commands that read a setting, and by
// no other: a run of --version must not load QSettings.
TEST(VerbHost, OpensTheProfileOnlyWhereASettingIsRead)
{
    TempDir dir;
    const std::string bmp = dir.Write("a.bmp", TinyBmp()).string();
    const std::string jpg = dir.File("a.jpg").string();
    struct Case {
        std::vector<std::string> args;
        bool opens;
    };
    // convert needs the profile only when --quality does not give the value. script opens it in
    // spite of --indent, and even though its document is missing.
    const Case cases[] = {
        {{"--version"}, false},
        {{"--help"}, false},
        {{"script", "--help"}, false},
        {{"info", bmp}, false},
        {{"convert", bmp, jpg, "--quality", "7"}, false},
        {{"convert", bmp, jpg}, true},
        {{"script", dir.File("missing.rps").string(), "--indent", "2"}, true},
        {{"render", "show.rp", "--at", "0", "-o", "x.png"}, false},
    };
    for (const Case& test : cases) {
        int opened = 0;
        LazyProfile profile([&opened] {
            ++opened;
            return std::make_unique<MemoryProfile>();
        });
        const HostedRun run = RunWithHost(test.args, profile);
        // An exact count also catches a second opening. The number of arguments tells the two
        // convert cases apart, 5 and 3.
        EXPECT_EQ(opened, test.opens ? 1 : 0) << test.args[0] << ' ' << test.args.size() << run.err;
    }
}

TEST(LazyProfile, OpensOnceAndRetriesAFailedOpen)
{
    // Attempt 1 throws and must not be kept as the result. The first write makes attempt 2, and
    // the later calls share that profile, so the count stops at 2. Reading 3 and not the default 7
    // shows that the write reached it.
    int attempts = 0;
    LazyProfile profile([&attempts]() -> std::unique_ptr<Profile> {
        if (++attempts == 1)
            throw std::runtime_error("cannot load the settings module");
        return std::make_unique<MemoryProfile>();
    });
    EXPECT_THROW(profile.GetProfileInt("Conv", "Qual", 7), std::runtime_error);
    profile.WriteProfileInt("Conv", "Qual", 3);
    profile.WriteProfileString("Settings", "Folder", "pics");
    EXPECT_EQ(profile.GetProfileInt("Conv", "Qual", 7), 3);
    EXPECT_EQ(profile.GetProfileString("Settings", "Folder", ""), "pics");
    EXPECT_EQ(attempts, 2);
}
