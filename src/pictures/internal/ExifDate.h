#pragma once

#include <string>

// The text of the Exif tag 0x9003 (date and time the picture was taken,
// "YYYY:MM:DD HH:MM:SS") of a picture file; false when it has none.
bool ReadExifDateTaken(const std::string& path, std::string& text);
