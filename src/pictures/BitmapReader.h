#pragma once

#include "pictures/PixelOrder.h"

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

// Decodes a Windows bitmap as the common tools write it into RGB pixels:
// 1-, 4- and 8-bit palettes (also run-length compressed, 4 and 8 bits),
// 16 and 32 bits (five bits a colour, or a spare byte, or any bit fields),
// 24 bits; rows bottom-up or top-down (a negative height); the 40-byte
// header and its longer forms, or OS/2's 12-byte one. The pixels come as
// rows from top to bottom, each width x 3 bytes red, green, blue (or, with
// PixelOrder::Bgr, blue, green, red, as a 24-bit file holds them), no
// padding. The status text says how the last read went; it is shown to the
// user as it stands.
class CBitmapReader {
public:
    CBitmapReader() = default;

    // The pixels, or none with a failure status. Width and height are 0 until
    // the pixel data has been reached. A zero width or height reads "OK" with
    // no pixels.
    std::optional<std::vector<std::uint8_t>> ReadBitmap(const std::string& path, int& width, int& height,
                                                        PixelOrder order = PixelOrder::Rgb);
    // The same from an open file, read from where it stands; the file stays
    // the caller's.
    std::optional<std::vector<std::uint8_t>> ReadBitmap(std::FILE* file, int& width, int& height,
                                                        PixelOrder order = PixelOrder::Rgb);

    const std::string& GetStatus() const { return m_status; }
    bool IsOK() const { return m_status == "OK"; }
    // Bytes taken from the file in the last read, skipped ones included.
    std::int64_t GetBytesConsumed() const { return m_consumed; }

private:
    std::string m_status = "OK";
    std::int64_t m_consumed = 0;
};
