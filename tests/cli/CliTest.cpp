#include "cli/Cli.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

struct CliRun {
    int code;
    std::string out;
    std::string err;
};

CliRun RunTool(const std::vector<std::string>& args)
{
    std::istringstream in;
    std::ostringstream out, err;
    CliContext context{in, out, err, nullptr};
    const int code = RunCli(args, context);
    return {code, out.str(), err.str()};
}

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
}
