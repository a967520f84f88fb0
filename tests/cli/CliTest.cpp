#include "cli/CliRun.h"

#include <gtest/gtest.h>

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
