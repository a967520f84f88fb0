#pragma once

#include <string>

// The size of a picture file in pixels (JPEG, GIF, PNG; also BMP), as it is
// shown: a JPEG turned a quarter by its Exif orientation gives its stored
// height as its width. Fails for an empty path, a missing file or a file no
// decoder accepts.
bool GetPictureSize(const std::string& path, int& width, int& height);
