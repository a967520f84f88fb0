// Feeds arbitrary bytes, as a picture file, to the readers behind the
// information text: the size decoders, the GIF frame count and the Exif date.
#include "pictures/GifFrames.h"
#include "pictures/PictureInfo.h"
#include "pictures/PictureSize.h"

#include "ScratchFile.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size)
{
    if (!WriteScratchFile(data, size))
        return 0;
    const std::string& path = ScratchFile();
    int width = 0, height = 0;
    GetPictureSize(path, width, height);
    CountGifFrames(path);
    GetPictureInfo(path);
    return 0;
}
