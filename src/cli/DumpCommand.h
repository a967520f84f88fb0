#pragma once

#include "cli/Cli.h"

#include <string>
#include <vector>

// slidewright-cli dump DOC.rps: the document as JSON, every field as stored.
int RunDumpCommand(const std::vector<std::string>& args, CliContext& context);
