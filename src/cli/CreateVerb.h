#pragma once

#include "cli/Cli.h"
#include "cli/CliOptions.h"

// slidewright-cli create OUT.rps [DOC.json|-]: a new document as New makes
// it, the description applied, saved as Save saves it.
int RunCreateVerb(const CliOptions& options, CliContext& context);
