#include "internal/RunLengthRows.h"

#include "base/Format.h"

#include <algorithm>
#include <new>

namespace {

// A run gives at most 255 pixels for two bytes; a picture may have no more
// pixels than that per byte of its data, past a small allowance.
constexpr std::int64_t kPixelsPerDataByte = 128;
constexpr std::int64_t kFreePixels = std::int64_t{1} << 18;

enum Escape : std::uint8_t { kEndOfLine = 0, kEndOfBitmap = 1, kDelta = 2 };

} // namespace

RunLengthRows::RunLengthRows(BufferedInput& input, std::int64_t& consumed, const PaletteColours& colours, int bits)
    : m_input(input), m_consumed(consumed), m_colours(colours), m_bits(bits)
{
}

bool RunLengthRows::ReadBytes(std::uint8_t* target, size_t count)
{
    const size_t got = m_input.Read(target, count);
    m_consumed += static_cast<std::int64_t>(got);
    return got == count;
}

// Makes rows up to and including row exist, filled with palette entry 0.
bool RunLengthRows::Reach(int row, std::string& failure)
{
    const size_t rowBytes = size_t(m_width) * 3;
    const size_t wanted = (size_t(row) + 1) * rowBytes;
    if (m_rows->size() >= wanted)
        return true;
    const std::int64_t pixels = (std::int64_t(row) + 1) * m_width;
    const std::int64_t dataBytes = m_consumed - m_start;
    if (pixels > kFreePixels + kPixelsPerDataByte * dataBytes) {
        failure = Format("Bitmap too large for its data: %d x %d from %lld bytes of run-length data", m_width, m_height,
                         static_cast<long long>(dataBytes));
        return false;
    }
    try {
        // Room doubles as the rows grow, up to the picture's size.
        if (wanted > m_rows->capacity())
            m_rows->reserve(std::max(wanted, std::min(m_rows->capacity() * 2, size_t(m_height) * rowBytes)));
        const size_t start = m_rows->size();
        m_rows->resize(wanted);
        for (size_t at = start; at < wanted; at += 3)
            std::copy(m_colours[0].begin(), m_colours[0].end(), m_rows->data() + at);
    } catch (const std::bad_alloc&) {
        failure = "Memory alloc Failed";
        return false;
    }
    return true;
}

// count palette indexes, one a byte or (packed) two a byte, high half first,
// from the current place; those past the row's end are dropped.
void RunLengthRows::Paint(const std::uint8_t* indexes, int count, bool packed)
{
    std::uint8_t* row = m_rows->data() + size_t(m_y) * size_t(m_width) * 3;
    for (int i = 0; i < count && m_x < m_width; ++i, ++m_x) {
        const std::uint8_t byte = indexes[packed ? i / 2 : i];
        const std::uint8_t index = packed ? (i % 2 == 0 ? byte >> 4 : byte & 0x0F) : byte;
        std::copy(m_colours[index].begin(), m_colours[index].end(), row + size_t(m_x) * 3);
    }
}

// An encoded run: count pixels of one index, or with 4 bits two indexes by turns.
void RunLengthRows::PaintRun(int count, std::uint8_t value)
{
    std::uint8_t* row = m_rows->data() + size_t(m_y) * size_t(m_width) * 3;
    for (int i = 0; i < count && m_x < m_width; ++i, ++m_x) {
        const std::uint8_t index = m_bits == 4 ? (i % 2 == 0 ? value >> 4 : value & 0x0F) : value;
        std::copy(m_colours[index].begin(), m_colours[index].end(), row + size_t(m_x) * 3);
    }
}

// An absolute run: count indexes as they stand, padded to a whole 16-bit word.
bool RunLengthRows::ReadAbsolute(int count)
{
    std::uint8_t indexes[256];
    const int bytes = m_bits == 4 ? (count + 1) / 2 : count;
    if (!ReadBytes(indexes, size_t(bytes + bytes % 2)))
        return false;
    Paint(indexes, count, m_bits == 4);
    return true;
}

bool RunLengthRows::Decode(int width, int height, std::vector<std::uint8_t>& rows, std::string& failure)
{
    m_width = width;
    m_height = height;
    m_rows = &rows;
    m_start = m_consumed;
    m_x = m_y = 0;
    rows.clear();
    for (;;) {
        if (m_y >= height)
            break;
        std::uint8_t pair[2];
        if (!ReadBytes(pair, 2)) {
            failure = "Read Error";
            return false;
        }
        if (pair[0] > 0) {
            if (!Reach(m_y, failure))
                return false;
            PaintRun(pair[0], pair[1]);
            continue;
        }
        if (pair[1] == kEndOfBitmap)
            break;
        if (pair[1] == kEndOfLine) {
            m_x = 0;
            ++m_y;
            continue;
        }
        if (pair[1] == kDelta) {
            std::uint8_t move[2];
            if (!ReadBytes(move, 2)) {
                failure = "Read Error";
                return false;
            }
            m_x = std::min(width, m_x + move[0]);
            m_y += move[1];
            continue;
        }
        if (!Reach(m_y, failure))
            return false;
        if (!ReadAbsolute(pair[1])) {
            failure = "Read Error";
            return false;
        }
    }
    return Reach(height - 1, failure);
}
