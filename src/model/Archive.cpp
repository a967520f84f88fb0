/*
 * Turns integers, byte runs and length-prefixed texts into a little-endian byte stream and back.
 * The wider writers are built on WriteU8 and append to m_buffer, while the readers go through
 * Take, which checks the bounds and moves m_position. Nothing in the stream tells the type of a
 * value, so a reader must ask for the values in the order and widths they were written.
 */
#include "model/Archive.h"

#include "base/Format.h"

#include <limits>

namespace {

// Appends one UTF-16 code point as UTF-8, the core's 8-bit form.
void AppendUtf8(std::string& out, std::uint32_t code)
{
    // The lead byte tells the length and each following byte carries six bits: 0xE9 becomes C3 A9,
    // 0x20AC becomes E2 82 AC.
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

// count is in 16-bit units, so data must hold 2 * count bytes, low byte first.
std::string Utf16ToUtf8(const std::uint8_t* data, std::size_t count)
{
    std::string out;
    out.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        std::uint32_t unit = data[2 * i] | (data[2 * i + 1] << 8);
        // The test on i + 1 keeps the look at the second half inside the data when a high
        // surrogate is the last unit.
        if (unit >= 0xD800 && unit < 0xDC00 && i + 1 < count) {
            const std::uint32_t low = data[2 * i + 2] | (data[2 * i + 3] << 8);
            if (low >= 0xDC00 && low < 0xE000) {
                // Each half carries ten bits: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 =
                // 0x1F600. The extra ++i skips the low half just used.
                AppendUtf8(out, 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00));
                ++i;
                continue;
            }
        }
        if (unit >= 0xD800 && unit < 0xE000)
            unit = '?'; // a lone surrogate has no 8-bit form
        AppendUtf8(out, unit);
    }
    return out;
}

} // namespace

CArchive::CArchive() : m_storing(true) {}

CArchive::CArchive(std::span<const std::uint8_t> data) : m_storing(false), m_data(data) {}

void CArchive::WriteU8(std::uint8_t value)
{
    m_buffer.push_back(value);
}

void CArchive::WriteU16(std::uint16_t value)
{
    // Low byte first: 0x1234 is stored as 34 12.
    WriteU8(static_cast<std::uint8_t>(value));
    WriteU8(static_cast<std::uint8_t>(value >> 8));
}

void CArchive::WriteU32(std::uint32_t value)
{
    WriteU16(static_cast<std::uint16_t>(value));
    WriteU16(static_cast<std::uint16_t>(value >> 16));
}

void CArchive::WriteI32(std::int32_t value)
{
    WriteU32(static_cast<std::uint32_t>(value));
}

void CArchive::WriteString(const std::string& text)
{
    const std::size_t length = text.size();
    // Checked before the first byte is appended, so a refused text leaves the buffer as it was.
    if (length > std::numeric_limits<std::uint32_t>::max())
        throw CArchiveException(Format("A text of %zu characters is too long for an archive.", length));
    // 254 is stored as FE, 255 as FF FF 00. 65534 already takes the 32-bit form, because
    // ReadString takes a 16-bit 0xFFFE for the wide-character mark and 0xFFFF for the sign that 32
    // bits follow.
    if (length < 0xFF) {
        WriteU8(static_cast<std::uint8_t>(length));
    } else if (length < 0xFFFE) {
        WriteU8(0xFF);
        WriteU16(static_cast<std::uint16_t>(length));
    } else {
        WriteU8(0xFF);
        WriteU16(0xFFFF);
        WriteU32(static_cast<std::uint32_t>(length));
    }
    m_buffer.insert(m_buffer.end(), text.begin(), text.end());
}

void CArchive::WriteBytes(std::span<const std::uint8_t> bytes)
{
    m_buffer.insert(m_buffer.end(), bytes.begin(), bytes.end());
}

// Returns a pointer into the caller's data and steps over count bytes. On failure it throws before
// m_position moves.
const std::uint8_t* CArchive::Take(std::size_t count)
{
    if (m_storing)
        throw CArchiveException("The archive is storing and cannot be read.");
    if (count > GetRemaining())
        throw CArchiveException(Format("The archive ends too early: %zu bytes needed at offset %zu, %zu left.", count,
                                       m_position, GetRemaining()));
    const std::uint8_t* bytes = m_data.data() + m_position;
    m_position += count;
    return bytes;
}

std::uint8_t CArchive::ReadU8()
{
    return *Take(1);
}

std::uint16_t CArchive::ReadU16()
{
    const std::uint8_t* bytes = Take(2);
    return static_cast<std::uint16_t>(bytes[0] | (bytes[1] << 8));
}

std::uint32_t CArchive::ReadU32()
{
    const std::uint8_t* bytes = Take(4);
    // Widened before shifting, since a byte of 0x80 or more shifted by 24 would not fit a signed
    // int.
    return static_cast<std::uint32_t>(bytes[0]) | (static_cast<std::uint32_t>(bytes[1]) << 8) |
           (static_cast<std::uint32_t>(bytes[2]) << 16) | (static_cast<std::uint32_t>(bytes[3]) << 24);
}

std::int32_t CArchive::ReadI32()
{
    return static_cast<std::int32_t>(ReadU32());
}

std::string CArchive::ReadString()
{
    // Kept for the error message, which names where the text's prefix begins rather than where its
    // characters do.
    const std::size_t start = m_position;
    bool wide = false;
    std::uint32_t length = ReadU8();
    if (length == 0xFF) {
        length = ReadU16();
        // A wide "Hi" is FF FE FF 02 48 00 69 00: escape, mark, length 2, then two bytes a
        // character.
        if (length == 0xFFFE) {
            // 16-bit characters; their own length prefix follows.
            wide = true;
            length = ReadU8();
            if (length == 0xFF)
                length = ReadU16();
        }
        if (length == 0xFFFF)
            length = ReadU32();
    }
    // length counts characters, so a wide text takes twice as many bytes. The product is formed in
    // size_t rather than in 32 bits.
    const std::size_t bytes = wide ? std::size_t{length} * 2 : length;
    if (bytes > GetRemaining())
        throw CArchiveException(Format("The archive ends inside a text at offset %zu: %u characters announced, "
                                       "%zu bytes left.",
                                       start, length, GetRemaining()));
    const std::uint8_t* data = Take(bytes);
    if (wide)
        return Utf16ToUtf8(data, length);
    return std::string(reinterpret_cast<const char*>(data), bytes);
}
