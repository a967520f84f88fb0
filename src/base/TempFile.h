#pragma once

#include <string>

// Creates a new empty file with a unique name prefix + 4 hex digits + ".tmp"
// in folder (an empty folder means the current one), never reusing an
// existing file. Returns its path, or "" when none could be made.
std::string CreateUniqueTempFile(const std::string& folder, const std::string& prefix);
