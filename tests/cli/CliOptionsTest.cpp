#include "cli/CliOptions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// A help request is an argument of its own: the value of an option that
// takes one is never read as one, so a user may be named "-h".
TEST(CliOptions, HelpIsDecidedOutsideOptionValues)
{
    const std::vector<CliOptionDef> known = {{"--name", true}, {"--user", true}, {"-o", true}, {"--yes", false}};
    struct Case {
        std::vector<std::string> args;
        bool help;
        std::string option; // checked when not a help request: its value, or the error
        std::string value;
    };
    const std::vector<Case> cases = {
        {{"doc.rps", "--name", "--help"}, false, "--name", "--help"},
        {{"--user", "-h"}, false, "--user", "-h"},
        {{"-o", "-h", "--yes"}, false, "-o", "-h"},
        {{"--", "--help"}, false, "", ""},
        {{"--name"}, false, "error", "option '--name' needs a value"},
        {{"--name", "a", "--name", "-h"}, false, "error", "option '--name' given twice"},
        {{"--help"}, true, "", ""},
        {{"doc.rps", "-h"}, true, "", ""},
        {{"--yes", "--help"}, true, "", ""},
        {{"--name", "x.rp", "--help"}, true, "", ""},
        {{"-o", "-h", "-h"}, true, "", ""},
        {{"--no-such-option", "--help"}, true, "", ""},
        {{"--name", "a", "--name", "b", "-h"}, true, "", ""},
    };
    for (const Case& c : cases) {
        CliOptions options;
        const Result parsed = options.Parse(c.args, known);
        const std::string& error = parsed.GetMessage();
        const std::string args = ::testing::PrintToString(c.args);
        EXPECT_EQ(options.WantsHelp(), c.help) << args;
        if (c.option == "error") {
            EXPECT_FALSE(parsed) << args;
            EXPECT_EQ(error, c.value) << args;
            continue;
        }
        EXPECT_TRUE(parsed) << args << error;
        if (!c.option.empty()) {
            EXPECT_EQ(options.Get(c.option, "(none)"), c.value) << args;
        }
    }
}
