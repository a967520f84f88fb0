#pragma once

#include "base/Result.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <span>
#include <string>
#include <vector>

// What a reader asks of a file before it takes all of it.
struct FileExpectation {
    std::size_t limit = 0;                   // at most this many bytes
    std::span<const std::uint8_t> signature; // the first bytes, checked before the rest is read ({}: any)
    std::string kind;                        // "document": the content failures read "not a valid document: ..."
};

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using FileHandle = std::unique_ptr<std::FILE, FileCloser>;

// Opens the named file for reading, refusing anything that is not a regular
// file before a byte is read: a folder ("cannot open X: it is a folder"), a
// FIFO, a device or a socket ("X is not a regular file"). Opening a FIFO
// would otherwise wait until something writes to it, and a device may never
// end. The descriptor form hands the caller a descriptor it must close.
Result OpenRegularFile(const std::string& path, FileHandle& file);
Result OpenRegularFileDescriptor(const std::string& path, int& fd);

// Reads the regular file at path into bytes, reading to its end rather than
// trusting the size it had when opened (it may still grow). It stops with a
// failure as soon as the first bytes differ from the signature or more than
// the limit arrived, so a huge or growing file never fills the memory.
// Anything but a regular file fails as OpenRegularFile says. On failure
// bytes is empty.
Result ReadWholeFile(const std::string& path, const FileExpectation& expected, std::vector<std::uint8_t>& bytes);
Result ReadWholeFile(const std::string& path, std::size_t limit, std::vector<std::uint8_t>& bytes);

// "64 MB", "512 KB", "100 bytes": a limit as messages state it.
std::string FormatByteLimit(std::size_t limit);
