#include "internal/GifOpening.h"

#include "base/WholeFile.h"

GifFileType* OpenGifFile(const std::string& path)
{
    int fd = -1;
    if (!OpenRegularFileDescriptor(path, fd))
        return nullptr;
    int error = 0;
    // giflib owns the descriptor from here, and closes it on failure too.
    return DGifOpenFileHandle(fd, &error);
}
