/*
 * Splits packed pixels into three colour bytes. The constructor works out each mask's shift and
 * top value once, and ExpandRow applies them to every pixel.
 */
#include "internal/BitFields.h"

BitFields::BitFields(std::uint32_t red, std::uint32_t green, std::uint32_t blue)
    : m_red(MakeChannel(red)), m_green(MakeChannel(green)), m_blue(MakeChannel(blue))
{
}

BitFields::Channel BitFields::MakeChannel(std::uint32_t mask)
{
    Channel channel;
    channel.mask = mask;
    if (mask == 0)
        return channel;
    // Ends only because a zero mask has already returned. Mask 0x07E0 gives shift 5 and top 63.
    while ((mask >> channel.shift & 1u) == 0)
        ++channel.shift;
    channel.top = mask >> channel.shift;
    return channel;
}

std::uint8_t BitFields::Channel::Scale(std::uint32_t pixel) const
{
    if (top == 0)
        return 0;
    // 64 bits, since a wide mask's value times 255 overflows 32. Adding half of top rounds to
    // nearest: 16 of 31 gives 4095 / 31 = 132.
    const std::uint64_t value = (pixel & mask) >> shift;
    return static_cast<std::uint8_t>((value * 255 + top / 2) / top);
}

void BitFields::ExpandRow(const std::uint8_t* packed, int width, int bytesPerPixel, std::uint8_t* row,
                          PixelOrder order) const
{
    const bool rgb = order == PixelOrder::Rgb;
    for (int x = 0; x < width; ++x, packed += bytesPerPixel, row += 3) {
        std::uint32_t pixel = 0;
        for (int i = bytesPerPixel - 1; i >= 0; --i)
            pixel = pixel << 8 | packed[i];
        const std::uint8_t red = m_red.Scale(pixel), blue = m_blue.Scale(pixel);
        row[0] = rgb ? red : blue;
        row[1] = m_green.Scale(pixel);
        row[2] = rgb ? blue : red;
    }
}
