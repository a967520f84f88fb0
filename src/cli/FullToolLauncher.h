#pragma once

#include "cli/CliVerbs.h"

// slidewright-cli's host for the commands it does not link (publish, render,
// lint, print): replaces this process by slidewright-cli-full from the program's
// private folder (../lib/slidewright from its own), with the command name and its arguments as given, so standard
// input, output and error and the exit code are the full tool's own. Returns
// only when that program cannot be started, with a message and kExitFailure.
int RunInFullTool(const CliVerb& verb, const std::vector<std::string>& args, const CliOptions& options,
                  CliContext& context);
