/*
 * Counts the images of a GIF by walking its records with giflib. CountFrames reads one record type
 * at a time and passes the record to SkipImage or SkipExtension. Each must consume its record to
 * the end, because the next type is read from wherever the file then stands.
 */
#include "pictures/GifFrames.h"

#include "internal/GifOpening.h"
#include "pictures/PictureType.h"

#include <gif_lib.h>

namespace {

// Walks the sub-blocks of an image or an extension without decoding pixels.
bool SkipCodeBlocks(GifFileType* gif, GifByteType* block)
{
    // giflib sets block to null at the empty sub-block that closes the data, which ends the loop.
    while (block != nullptr) {
        if (DGifGetCodeNext(gif, &block) == GIF_ERROR)
            return false;
    }
    return true;
}

bool SkipExtension(GifFileType* gif)
{
    int code = 0;
    GifByteType* block = nullptr;
    if (DGifGetExtension(gif, &code, &block) == GIF_ERROR)
        return false;
    while (block != nullptr) {
        if (DGifGetExtensionNext(gif, &block) == GIF_ERROR)
            return false;
    }
    return true;
}

bool SkipImage(GifFileType* gif)
{
    if (DGifGetImageDesc(gif) == GIF_ERROR)
        return false;
    int codeSize = 0;
    GifByteType* block = nullptr;
    if (DGifGetCode(gif, &codeSize, &block) == GIF_ERROR)
        return false;
    return SkipCodeBlocks(gif, block);
}

int CountFrames(GifFileType* gif)
{
    int frames = 0;
    for (;;) {
        GifRecordType record = UNDEFINED_RECORD_TYPE;
        if (DGifGetRecordType(gif, &record) == GIF_ERROR)
            return frames;
        if (record == TERMINATE_RECORD_TYPE)
            return frames;
        if (record == IMAGE_DESC_RECORD_TYPE) {
            if (!SkipImage(gif))
                return frames;
            // Counted only after its data was skipped whole: a file that breaks off inside the
            // third image gives 2.
            ++frames;
        } else if (record == EXTENSION_RECORD_TYPE) {
            if (!SkipExtension(gif))
                return frames;
        } else {
            return frames;
        }
    }
}

} // namespace

int CountGifFrames(const std::string& path)
{
    GifFileType* gif = OpenGifFile(path);
    if (gif == nullptr)
        return 0;
    int error = 0;
    const int frames = CountFrames(gif);
    DGifCloseFile(gif, &error);
    return frames;
}

int GetGifFrameCount(const std::string& path)
{
    // The extension is tested too, so a GIF under another name gives 0 here.
    return IsGifFile(path) ? CountGifFrames(path) : 0;
}

bool IsGifAnimation(const std::string& path)
{
    return GetGifFrameCount(path) > 1;
}
