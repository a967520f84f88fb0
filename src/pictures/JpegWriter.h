#pragma once

#include "base/Result.h"
#include "pictures/PixelOrder.h"

#include <cstdint>
#include <string>

// Compresses RGB pixels (rows from top to bottom, width x 3 bytes each; BGR
// ones with PixelOrder::Bgr, for the same file) into
// a baseline JPEG file at libjpeg quality 0..100, in colour or grey. A
// failure's message is for the caller to show ("Can't open ...", "Memory
// error.", the library's own message after "JPEG Fatal Error"); a missing
// buffer or a zero size fails with an empty message, which shows nothing.
// The file is written beside the target and takes its name only when
// complete, so a failure leaves an existing target as it was.
Result WriteJpegFile(const std::string& target, const std::uint8_t* pixels, int width, int height, bool colour,
                     int quality, PixelOrder order = PixelOrder::Rgb);
