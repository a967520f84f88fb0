#pragma once

#include "cli/Cli.h"
#include "cli/CliOptions.h"

// slidewright-cli dump DOC.rps: the document as JSON, every field as stored.
int RunDumpVerb(const CliOptions& options, CliContext& context);
