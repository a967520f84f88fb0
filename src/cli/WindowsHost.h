#pragma once

#include "cli/CliVerbs.h"

// The Windows program's host for the commands without a function of their
// own: local publishing (publish --to) runs in this process, since the
// Windows build has no full tool yet; every other such command goes to the
// full tool, which says what it lacks (FullToolLauncher.h).
int RunOnWindows(const CliVerb& verb, const std::vector<std::string>& args, const CliOptions& options,
                 CliContext& context);
