#pragma once

#include <string>

// The size of a picture file in pixels (JPEG, GIF, PNG; also BMP). Fails for
// an empty path, a missing file or a file no decoder accepts.
bool GetPictureSize(const std::string& path, int& width, int& height);
