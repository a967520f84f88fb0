#pragma once

#include <string>

// Frames of a GIF file: 0 when IsGifFile is false or the file cannot be
// decoded at all. A file that breaks off after whole frames counts those.
int GetGifFrameCount(const std::string& path);
bool IsGifAnimation(const std::string& path);

// The frames of any file giflib reads, without the name test.
int CountGifFrames(const std::string& path);
