#pragma once

#include <string>

#include <gif_lib.h>

// Opens the named GIF file for giflib, refusing anything but a regular file
// (a FIFO would block the open). Null when it cannot be opened or read.
GifFileType* OpenGifFile(const std::string& path);
