#pragma once

#include <cstdio>

// What a JPEG's header tells: its stored size and the orientation of its
// first Exif segment (1 when it has none).
struct JpegHeader {
    int width = 0;
    int height = 0;
    int orientation = 1;
};

// Reads the header of the JPEG file from where it stands, through libjpeg;
// false when libjpeg refuses it.
bool ReadJpegHeader(std::FILE* file, JpegHeader& header);
