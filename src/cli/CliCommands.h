#pragma once

#include "cli/Cli.h"

#include <string>
#include <vector>

// One function per command, each in a file of its own; args exclude the
// command name. Each returns an exit code of Cli.h.
using CliCommandFunction = int (*)(const std::vector<std::string>& args, CliContext& context);

struct CliCommand {
    const char* name;
    const char* synopsis;
    const char* summary;
    CliCommandFunction run;
};

// The table of commands, in the order --help lists them.
const std::vector<CliCommand>& GetCliCommands();

// Prints "slidewright-cli: " + message to standard error; returns kExitFailure.
int CliFail(CliContext& context, const std::string& message);
// Prints the usage error and the command's synopsis; returns kExitUsage.
int CliUsage(CliContext& context, const std::string& command, const std::string& message);
