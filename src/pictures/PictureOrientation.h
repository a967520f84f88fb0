#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// The Exif orientation of a photo (tag 0x0112): how the stored pixels are
// turned to stand upright, as every current viewer and browser shows it.
// 1 is upright as stored; 2 mirrored; 3 turned half round; 4 flipped; 5
// mirrored along the falling diagonal; 6 to be turned a quarter clockwise;
// 7 mirrored along the rising diagonal; 8 to be turned a quarter
// anticlockwise. 5 to 8 swap width and height.

// The orientation an Exif block gives ("Exif\0\0" and a TIFF structure, as
// a JPEG's APP1 segment holds it); 1 when it gives none or a value outside
// 1..8. No offset or count of the block is trusted beyond its size.
int ParseExifOrientation(const std::uint8_t* data, std::size_t size);

// The orientation of a JPEG file, from its first Exif segment; 1 for any
// other file and when the file cannot be read.
int GetPictureOrientation(const std::string& path);

// True for the orientations whose upright picture is the stored one turned
// a quarter: its width is the stored height.
inline bool SwapsSides(int orientation)
{
    return orientation >= 5 && orientation <= 8;
}
