#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <vector>

// Reads a C file strictly in order through a block buffer of its own, so a
// reader that takes single bytes and small fields costs one system call per
// block, not per byte. The file stays the caller's.
class BufferedInput {
public:
    explicit BufferedInput(std::FILE* file, size_t blockSize = 1 << 16);

    // One byte; false at the end of the file or on a read error.
    bool ReadByte(std::uint8_t& byte);
    // Up to `count` bytes; returns how many were read.
    size_t Read(std::uint8_t* target, size_t count);

private:
    bool Refill();

    std::FILE* m_file;
    std::vector<std::uint8_t> m_buffer;
    size_t m_position = 0;
    size_t m_end = 0;
    bool m_ended = false;
};
