// Feeds arbitrary bytes to the BMP reader as if they were a file.
#include "pictures/BitmapReader.h"

#include <cstdio>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    std::FILE* file = fmemopen(const_cast<std::uint8_t*>(data), size, "rb");
    if (file == nullptr)
        return 0;
    CBitmapReader reader;
    int width = 0, height = 0;
    const auto pixels = reader.ReadBitmap(file, width, height);
    std::fclose(file);
    if (pixels && pixels->size() != size_t(width) * size_t(height) * 3)
        __builtin_trap();
    if (!pixels && reader.IsOK())
        __builtin_trap();
    return 0;
}
