#pragma once

#include <cstdint>
#include <span>
#include <string>

// Replaces a file without ever losing the earlier one: the bytes go into a
// temporary file in the target's folder, which is flushed to disk and renamed
// over the target only when every byte was written. On failure the target is
// untouched, the temporary file is removed, and error says why.
bool WriteFileReplacing(const std::string& path, std::span<const std::uint8_t> bytes, std::string& error);
