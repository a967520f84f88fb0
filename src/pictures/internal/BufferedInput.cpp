/*
 * Serves single bytes and blocks from an open file through one buffer. The bytes from m_position
 * up to m_end are still to be handed out; when the two meet, Refill fetches the next block.
 * ReadByte and Read share this state, so their calls can be mixed without losing or repeating
 * bytes.
 */
#include "internal/BufferedInput.h"

#include <algorithm>
#include <cstring>

BufferedInput::BufferedInput(std::FILE* file, size_t blockSize) : m_file(file), m_buffer(blockSize) {}

bool BufferedInput::Refill()
{
    if (m_ended)
        return false;
    m_position = 0;
    m_end = std::fread(m_buffer.data(), 1, m_buffer.size(), m_file);
    if (m_end == 0)
        m_ended = true;
    return m_end > 0;
}

bool BufferedInput::ReadByte(std::uint8_t& byte)
{
    if (m_position == m_end && !Refill())
        return false;
    byte = m_buffer[m_position++];
    return true;
}

size_t BufferedInput::Read(std::uint8_t* target, size_t count)
{
    size_t done = 0;
    while (done < count) {
        if (m_position == m_end) {
            // Large reads go straight to the target once the buffer is empty.
            if (count - done >= m_buffer.size() && !m_ended) {
                const size_t wanted = count - done;
                const size_t got = std::fread(target + done, 1, wanted, m_file);
                // A short read means the end or an error, so later calls stop without another
                // fread.
                if (got < wanted)
                    m_ended = true;
                return done + got;
            }
            if (!Refill())
                break;
        }
        const size_t take = std::min(count - done, m_end - m_position);
        std::memcpy(target + done, m_buffer.data() + m_position, take);
        m_position += take;
        done += take;
    }
    return done;
}
