#pragma once

#include "internal/BufferedInput.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// A palette's colours as a picture takes them: three bytes each in the
// picture's order, 256 entries (those past the palette black).
using PaletteColours = std::array<std::array<std::uint8_t, 3>, 256>;

// Decodes the run-length pixel data of a 4- or 8-bit bitmap into rows in file
// order, each width x 3 bytes. Nothing in the data is trusted: a run or a
// move past the end of a row is cut there, one past the last row ends the
// picture, and pixels the data leaves out take palette entry 0. The rows grow
// as the data reaches them, and never past a fixed number of pixels per byte
// of data read, so a few bytes cannot claim a huge picture.
class RunLengthRows {
public:
    RunLengthRows(BufferedInput& input, std::int64_t& consumed, const PaletteColours& colours, int bits);

    // False with failure set when the data ends before the picture or the
    // picture is too large for its data.
    bool Decode(int width, int height, std::vector<std::uint8_t>& rows, std::string& failure);

private:
    bool ReadBytes(std::uint8_t* target, size_t count);
    bool Reach(int row, std::string& failure);
    void Paint(const std::uint8_t* indexes, int count, bool packed);
    void PaintRun(int count, std::uint8_t value);
    bool ReadAbsolute(int count);

    BufferedInput& m_input;
    std::int64_t& m_consumed;
    const PaletteColours& m_colours;
    int m_bits;
    std::int64_t m_start = 0; // bytes consumed where the data began
    int m_width = 0, m_height = 0;
    int m_x = 0, m_y = 0;
    std::vector<std::uint8_t>* m_rows = nullptr;
};
