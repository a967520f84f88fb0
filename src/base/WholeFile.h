#pragma once

#include "base/Result.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

// What a reader asks of a file before it takes all of it.
struct FileExpectation {
    std::size_t limit = 0;                   // at most this many bytes
    std::span<const std::uint8_t> signature; // the first bytes, checked before the rest is read ({}: any)
    std::string kind;                        // "document": the content failures read "not a valid document: ..."
};

// Reads the file at path into bytes, reading to its end rather than trusting
// the size the file system reports (a pipe or a device reports none). It
// stops with a failure as soon as the first bytes differ from the signature
// or more than the limit arrived, so an endless input (/dev/zero) or a huge
// one never fills the memory. A folder fails too. On failure bytes is empty.
Result ReadWholeFile(const std::string& path, const FileExpectation& expected, std::vector<std::uint8_t>& bytes);
Result ReadWholeFile(const std::string& path, std::size_t limit, std::vector<std::uint8_t>& bytes);

// "64 MB", "512 KB", "100 bytes": a limit as messages state it.
std::string FormatByteLimit(std::size_t limit);
