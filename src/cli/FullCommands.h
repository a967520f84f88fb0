#pragma once

#include "cli/CliCommands.h"

#include <string>

// The function of a command that needs Qt or the network libraries
// ("publish", "render", "lint"), or null for any other name.
CliCommandFunction FindFullCommand(const std::string& name);
