#pragma once

#include "base/ParseError.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

// A failure while reading an archive: the end of the data came too early, or
// the data is malformed. The message says which.
class CArchiveException : public ParseError {
public:
    using ParseError::ParseError;
};

// The binary archive: little-endian integers without alignment and
// length-prefixed 8-bit strings. A storing archive appends to its own buffer;
// a loading archive reads from bytes it does not own and never reads past
// their end (it throws CArchiveException instead).
class CArchive {
public:
    // A storing archive.
    CArchive();
    // A loading archive over data, which must outlive it.
    explicit CArchive(std::span<const std::uint8_t> data);
    // A temporary buffer would be gone before the first read.
    explicit CArchive(std::vector<std::uint8_t>&&) = delete;

    bool IsStoring() const { return m_storing; }
    bool IsLoading() const { return !m_storing; }

    void WriteU8(std::uint8_t value);
    void WriteU16(std::uint16_t value);
    void WriteU32(std::uint32_t value);
    void WriteI32(std::int32_t value);
    // 1-byte length below 255; FF + 16-bit up to 65533; FF FFFF + 32-bit beyond.
    void WriteString(const std::string& text);
    void WriteBytes(std::span<const std::uint8_t> bytes);

    std::uint8_t ReadU8();
    std::uint16_t ReadU16();
    std::uint32_t ReadU32();
    std::int32_t ReadI32();
    // Also reads the 16-bit-character form (FF FFFE + length), converted to 8 bits.
    std::string ReadString();

    // The schema of the object being loaded, as read with its class.
    unsigned GetObjectSchema() const { return m_schema; }
    void SetObjectSchema(unsigned schema) { m_schema = schema; }

    // Storing: the bytes written so far.
    const std::vector<std::uint8_t>& GetStoredData() const { return m_buffer; }
    // Loading: read position and bytes left.
    std::size_t GetPosition() const { return m_position; }
    std::size_t GetRemaining() const { return m_data.size() - m_position; }

private:
    const std::uint8_t* Take(std::size_t count);

    bool m_storing;
    std::vector<std::uint8_t> m_buffer;
    std::span<const std::uint8_t> m_data;
    std::size_t m_position = 0;
    unsigned m_schema = ~0u;
};
