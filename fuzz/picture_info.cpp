// Feeds arbitrary bytes, as a picture file, to the readers behind the
// information text: the size decoders, the GIF frame count and the Exif date.
#include "pictures/GifFrames.h"
#include "pictures/PictureInfo.h"
#include "pictures/PictureSize.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include <unistd.h>

namespace {

const std::string& ScratchFile()
{
    static const std::string path = [] {
        char pattern[] = "/tmp/slidewright-fuzz-XXXXXX";
        const int fd = mkstemp(pattern);
        if (fd < 0)
            std::abort();
        close(fd);
        std::atexit([] { std::remove(ScratchFile().c_str()); });
        return std::string(pattern);
    }();
    return path;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size)
{
    const std::string& path = ScratchFile();
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr)
        return 0;
    std::fwrite(data, 1, size, file);
    std::fclose(file);
    int width = 0, height = 0;
    GetPictureSize(path, width, height);
    CountGifFrames(path);
    GetPictureInfo(path);
    return 0;
}
