// Feeds arbitrary bytes to the BMP reader as if they were a file, once as a
// file that can tell its size and once as a stream that cannot (a pipe); both
// must give the same outcome. A third read of the file in blue-first order
// must give the same pixels with red and blue changed round.
#include "pictures/BitmapReader.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <utility>

namespace {

struct Source {
    const std::uint8_t* data;
    size_t size;
    size_t position;
};

ssize_t ReadSource(void* cookie, char* target, size_t count)
{
    auto* source = static_cast<Source*>(cookie);
    const size_t take = std::min(count, source->size - source->position);
    std::memcpy(target, source->data + source->position, take);
    source->position += take;
    return static_cast<ssize_t>(take);
}

struct Outcome {
    std::optional<std::vector<std::uint8_t>> pixels;
    std::string status;
    int width = 0, height = 0;
};

Outcome ReadFrom(std::FILE* file, PixelOrder order = PixelOrder::Rgb)
{
    CBitmapReader reader;
    Outcome outcome;
    outcome.pixels = reader.ReadBitmap(file, outcome.width, outcome.height, order);
    outcome.status = reader.GetStatus();
    std::fclose(file);
    if (outcome.pixels && outcome.pixels->size() != size_t(outcome.width) * size_t(outcome.height) * 3)
        __builtin_trap();
    if (!outcome.pixels && reader.IsOK())
        __builtin_trap();
    return outcome;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    std::FILE* file = fmemopen(const_cast<std::uint8_t*>(data), size, "rb");
    Source source{data, size, 0};
    std::FILE* stream = fopencookie(&source, "rb", cookie_io_functions_t{ReadSource, nullptr, nullptr, nullptr});
    if (file == nullptr || stream == nullptr)
        __builtin_trap();
    const Outcome fromFile = ReadFrom(file);
    const Outcome fromStream = ReadFrom(stream);
    if (fromFile.status != fromStream.status || fromFile.pixels != fromStream.pixels)
        __builtin_trap();
    std::FILE* again = fmemopen(const_cast<std::uint8_t*>(data), size, "rb");
    if (again == nullptr)
        __builtin_trap();
    Outcome blueFirst = ReadFrom(again, PixelOrder::Bgr);
    if (blueFirst.pixels) {
        for (size_t i = 0; i + 2 < blueFirst.pixels->size(); i += 3)
            std::swap((*blueFirst.pixels)[i], (*blueFirst.pixels)[i + 2]);
    }
    if (blueFirst.status != fromFile.status || blueFirst.pixels != fromFile.pixels)
        __builtin_trap();
    return 0;
}
