#pragma once

#include "cli/Cli.h"
#include "cli/CliOptions.h"

// slidewright-cli publish DOC.rps --web FOLDER
// Writes the presentation as a web page that plays it: FOLDER/index.html,
// FOLDER/realpix.js, FOLDER/NAME.rp and FOLDER/image/.
int RunWebPublishVerb(const CliOptions& options, CliContext& context);
