#pragma once

#include "cli/Cli.h"
#include "cli/CliOptions.h"

#include <string>
#include <vector>

// One function per command, each in a file of its own. RunCli parses the
// arguments (without the command name) against the command's options first
// and answers "--help" itself, so a command sees only a request to run. Each
// returns an exit code of Cli.h.
using CliVerbFunction = int (*)(const CliOptions& options, CliContext& context);

struct CliVerb {
    const char* name;
    const char* synopsis;
    const char* summary;
    // What "slidewright-cli NAME --help" adds to the synopsis and summary.
    const char* help;
    std::vector<CliOptionDef> options;
    // Null for the commands that need Qt or the network libraries (publish,
    // render, lint, print): slidewright-cli links neither and hands them to its
    // host; everything else runs here.
    CliVerbFunction run;
};

// Runs a command of the table that has no function of its own, with its
// arguments (without the command name) as given and as parsed. RunCli runs
// it in this process (FullVerbs.h); slidewright-cli runs the full tool's
// program in its place (FullToolLauncher.h).
using CliVerbHost = int (*)(const CliVerb& verb, const std::vector<std::string>& args, const CliOptions& options,
                            CliContext& context);

// RunCli with the given host for the commands without a function.
int RunCliWith(const std::vector<std::string>& args, CliContext& context, CliVerbHost host);

// The table of commands, in the order --help lists them.
const std::vector<CliVerb>& GetCliVerbs();

// The command's synopsis and summary on out, indented for the tool's --help.
void PrintVerbSummary(std::ostream& out, const CliVerb& verb);
// The command's own usage on out: synopsis, summary and help.
void PrintVerbHelp(std::ostream& out, const CliVerb& verb);

// Prints "slidewright-cli: " + message to standard error; returns kExitFailure.
int CliFail(CliContext& context, const std::string& message);
// Prints the usage error and the command's synopsis; returns kExitUsage.
int CliUsage(CliContext& context, const std::string& verb, const std::string& message);
