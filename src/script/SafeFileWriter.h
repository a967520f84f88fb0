#pragma once

#include <functional>
#include <iosfwd>
#include <string>

// Creates a new empty file with a unique name prefix + 4 hex digits + ".tmp"
// in folder (an empty folder means the current one), never reusing an
// existing file. Returns its path, or "" when none could be made.
std::string CreateUniqueTempFile(const std::string& folder, const std::string& prefix);

// Writes a file through a temporary file beside it and renames it into place
// only when write returned true and the stream stayed good; otherwise the
// earlier file stays as it was and the temporary file goes.
bool SaveFileSafely(const std::string& path, const std::function<bool(std::ostream&)>& write);
