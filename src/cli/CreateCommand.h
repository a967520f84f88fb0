#pragma once

#include "cli/Cli.h"

#include <string>
#include <vector>

// slidewright-cli create OUT.rps [DOC.json|-]: a new document as New makes
// it, the description applied, saved as Save saves it.
int RunCreateCommand(const std::vector<std::string>& args, CliContext& context);
