#pragma once

#include "cli/Cli.h"
#include "cli/CliOptions.h"

// slidewright-cli publish DOC.rps --remote dav|ftp --server HOST[:PORT]
//     [--dir DIR] [--user USER] [--yes]
// The password comes from SLIDEWRIGHT_PASSWORD or is asked for without echo
// (read from standard input when that is no terminal); never from the
// command line, where other users could see it.
int RunRemotePublishVerb(const CliOptions& options, CliContext& context);
