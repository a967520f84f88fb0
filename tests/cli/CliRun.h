#pragma once

#include "base/MemoryProfile.h"
#include "cli/Cli.h"

#include <sstream>
#include <string>
#include <vector>

// One in-process run of the tool, with what it printed.
struct CliRun {
    int code;
    std::string out;
    std::string err;
};

// Without a profile the run gets an empty one: every setting at its default.
inline CliRun RunTool(const std::vector<std::string>& args, Profile* profile = nullptr, const std::string& input = "")
{
    MemoryProfile empty;
    std::istringstream in(input);
    std::ostringstream out, err;
    CliContext context{in, out, err, profile ? *profile : empty};
    const int code = RunCli(args, context);
    return {code, out.str(), err.str()};
}

inline CliRun RunTool(const std::vector<std::string>& args, Profile& profile, const std::string& input = "")
{
    return RunTool(args, &profile, input);
}

inline CliRun RunTool(const std::vector<std::string>& args, const std::string& input)
{
    return RunTool(args, nullptr, input);
}
