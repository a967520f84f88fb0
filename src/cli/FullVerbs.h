#pragma once

#include "cli/CliVerbs.h"

#include <string>

// The function of a command that needs Qt or the network libraries
// ("publish", "render", "lint"), or null for any other name.
CliVerbFunction FindFullVerb(const std::string& name);
