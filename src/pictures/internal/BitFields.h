#pragma once

#include "pictures/PixelOrder.h"

#include <cstdint>

// The colour channels of a 16- or 32-bit bitmap pixel as masks of its bits,
// in any place and of any width; each channel is scaled to 0..255. A mask of
// no bits gives 0.
class BitFields {
public:
    BitFields(std::uint32_t red, std::uint32_t green, std::uint32_t blue);

    // The pixels of one row (little-endian values of bytesPerPixel bytes)
    // as three bytes each in the given order.
    void ExpandRow(const std::uint8_t* packed, int width, int bytesPerPixel, std::uint8_t* row, PixelOrder order) const;

private:
    struct Channel {
        std::uint32_t mask = 0;
        int shift = 0;
        std::uint32_t top = 0; // the largest value of the channel once shifted down

        std::uint8_t Scale(std::uint32_t pixel) const;
    };
    static Channel MakeChannel(std::uint32_t mask);

    Channel m_red, m_green, m_blue;
};
