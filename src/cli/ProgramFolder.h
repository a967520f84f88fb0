#pragma once

#include <string>

// The folder of the running program's own file (links resolved), without a
// trailing separator; the programs and modules installed with it are found
// from there. Throws std::runtime_error when the system cannot tell.
std::string GetProgramFolder();
