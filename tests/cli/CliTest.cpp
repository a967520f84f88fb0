/*
 * Runs the tool in-process through RunTool and checks its exit code and what it printed: 0 for
 * success, 2 for wrong usage. The help test walks GetCliVerbs, so a command added to that list is
 * covered without a change here. Tests in which a command might take an option for a file name
 * first move into a TempDir, where a stray file would show.
 */
#include "cli/CliRun.h"
#include "cli/CliVerbs.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// Runs the tests inside a folder of their own, so a relative path a command
// wrongly took from its arguments would show up there.
class InFolder {
public:
    // The earlier folder is stored by the initializer, before the body changes it. The current
    // folder belongs to the whole process, so two of these must be undone in reverse order.
    explicit InFolder(const std::filesystem::path& folder) : m_previous(std::filesystem::current_path())
    {
        std::filesystem::current_path(folder);
    }
    // Declared after the TempDir in the tests, this runs first, so the process has left the folder
    // before it is deleted.
    ~InFolder() { std::filesystem::current_path(m_previous); }
    InFolder(const InFolder&) = delete;
    InFolder& operator=(const InFolder&) = delete;

private:
    std::filesystem::path m_previous;
};

} // namespace

TEST(Cli, VersionAndHelp)
{
    const CliRun version = RunTool({"--version"});
    EXPECT_EQ(version.code, 0);
    EXPECT_EQ(version.out, "slidewright-cli 1.9 (build 123)\n");

    const CliRun help = RunTool({"--help"});
    EXPECT_EQ(help.code, 0);
    EXPECT_NE(help.out.find("Usage: slidewright-cli"), std::string::npos);
}

TEST(Cli, WrongUsageExitsTwo)
{
    EXPECT_EQ(RunTool({}).code, 2);
    const CliRun unknown = RunTool({"frobnicate"});
    EXPECT_EQ(unknown.code, 2);
    EXPECT_NE(unknown.err.find("unknown command 'frobnicate'"), std::string::npos);
    EXPECT_EQ(RunTool({"help", "frobnicate"}).code, 2);
}

// Every command answers a help request with its own usage, wherever the
// request stands, and does nothing else: no document named --help.
TEST(Cli, EveryCommandAnswersHelp)
{
    TempDir dir;
    const InFolder inside(dir.Path());
    for (const CliVerb& command : GetCliVerbs()) {
        const std::string name = command.name;
        const std::string usage = "usage: slidewright-cli " + name;
        const std::vector<std::vector<std::string>> requests = {
            {name, "--help"},
            {name, "-h"},
            {name, "out.rps", "--help"},
            {name, "--no-such-option", "--help"},
            {name, "out.rps", "out.jpg", "--help", "--to", "x.rp"},
            {"help", name},
        };
        for (const auto& args : requests) {
            // The input is a valid empty description, so a command that wrongly went on to read it
            // would not be stopped by bad input.
            const CliRun run = RunTool(args, "{}");
            EXPECT_EQ(run.code, 0) << name << ' ' << args[1] << run.err;
            EXPECT_EQ(run.out.rfind(usage, 0), 0u) << run.out;
            EXPECT_NE(run.out.find(command.summary), std::string::npos) << name;
            EXPECT_TRUE(run.err.empty()) << run.err;
        }
        EXPECT_TRUE(std::filesystem::is_empty(dir.Path())) << name;
    }
}

TEST(Cli, AfterTwoDashesHelpIsAName)
{
    TempDir dir;
    const InFolder inside(dir.Path());
    // The two dashes end the options, so "--help" is a relative file name and the document lands
    // in the temporary folder.
    EXPECT_EQ(RunTool({"create", "--", "--help"}).code, 0);
    EXPECT_TRUE(std::filesystem::exists(dir.File("--help")));
    const CliRun dump = RunTool({"dump", "--", "--help"});
    EXPECT_EQ(dump.code, 0) << dump.err;
    EXPECT_NE(dump.out.find("\"records\""), std::string::npos);
}

TEST(Cli, WrongUsagePointsToTheCommandsHelp)
{
    const CliRun run = RunTool({"dump", "a.rps", "--force"});
    EXPECT_EQ(run.code, 2);
    EXPECT_NE(run.err.find("unknown option '--force'"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("Try 'slidewright-cli dump --help'."), std::string::npos) << run.err;
}
