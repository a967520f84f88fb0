#pragma once

#include "cli/CliVerbs.h"

// "import SCRIPT.rp -o DOC.rps": a RealPix script as an editable document.
// Exit 0 when the records hold all of the script, 1 when something was left
// out or replaced (each noted on standard error as FILE:LINE: what was done
// instead; the document is written all the same) or nothing could be used
// (nothing is written), 2 for a wrong command line.
int RunImportVerb(const CliOptions& options, CliContext& context);
