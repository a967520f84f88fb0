#pragma once

#include <string>

// Opens a new file named prefix + six random letters or digits + suffix for
// writing, never taking over an existing file. Its mode is 0666 less the
// umask, which is never read (changing it for a moment would affect every
// thread). Returns the descriptor and sets path; -1 when none could be made,
// with errno saying why.
int CreateUniqueFile(const std::string& prefix, const std::string& suffix, std::string& path);

// Creates a new empty file with a unique name prefix + six random letters or
// digits + ".tmp" in folder (an empty folder means the current one). Returns
// its path, or "" when none could be made.
std::string CreateUniqueTempFile(const std::string& folder, const std::string& prefix);
