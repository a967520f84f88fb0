#include "pictures/PictureSize.h"

#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "base/WholeFile.h"
#include "internal/GifOpening.h"
#include "internal/JpegMarkers.h"
#include "pictures/PictureOrientation.h"

#include <gif_lib.h>
#include <png.h>

// Each decoder only reads the picture's header; the type is told by the
// file's first bytes, whatever its name.

namespace {

// The size the photo is shown at: a quarter turn of its Exif orientation
// swaps the stored sides.
bool ReadJpegSize(std::FILE* file, int& width, int& height)
{
    JpegHeader header;
    if (!ReadJpegHeader(file, header))
        return false;
    const bool turned = SwapsSides(header.orientation);
    width = turned ? header.height : header.width;
    height = turned ? header.width : header.height;
    return true;
}

// No chunk before the image data may claim more (a longer one ends the
// reading); the ones the size needs are far smaller.
constexpr png_alloc_size_t kMaxPngChunk = png_alloc_size_t{8} << 20;
constexpr png_uint_32 kMaxPngAncillaryChunks = 64; // chunks kept before the image data

void PngErrorExit(png_structp png, png_const_charp)
{
    png_longjmp(png, 1);
}

void PngWarning(png_structp, png_const_charp) {}

// Only the header counts here: the text, profile, palette-suggestion and
// Exif chunks and every unknown one are skipped without a buffer, and no
// chunk may claim more than kMaxPngChunk, so a length field claiming
// gigabytes costs nothing.
void LimitPngReading(png_structp png)
{
    static const png_byte kSkipped[] = {'i', 'C', 'C', 'P', 0, 'i', 'T', 'X', 't', 0, 's', 'P', 'L', 'T', 0,
                                        't', 'E', 'X', 't', 0, 'z', 'T', 'X', 't', 0, 'e', 'X', 'I', 'f', 0};
    png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, nullptr, 0);
    png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, kSkipped, sizeof kSkipped / 5);
    png_set_chunk_malloc_max(png, kMaxPngChunk);
    png_set_chunk_cache_max(png, kMaxPngAncillaryChunks);
}

bool ReadPngSize(std::FILE* file, int& width, int& height)
{
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, PngErrorExit, PngWarning);
    if (png == nullptr)
        return false;
    png_infop info = png_create_info_struct(png);
    if (info == nullptr) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    if (setjmp(png_jmpbuf(png))) {
        // A damaged or oversized chunk after the header still leaves the size.
        width = static_cast<int>(png_get_image_width(png, info));
        height = static_cast<int>(png_get_image_height(png, info));
        png_destroy_read_struct(&png, &info, nullptr);
        return width > 0 && height > 0;
    }
    png_init_io(png, file);
    LimitPngReading(png);
    png_read_info(png, info);
    width = static_cast<int>(png_get_image_width(png, info));
    height = static_cast<int>(png_get_image_height(png, info));
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}

bool ReadGifSize(const std::string& path, int& width, int& height)
{
    GifFileType* gif = OpenGifFile(path);
    if (gif == nullptr)
        return false;
    int error = 0;
    width = gif->SWidth;
    height = gif->SHeight;
    DGifCloseFile(gif, &error);
    return true;
}

std::int32_t ReadInt32(const unsigned char* bytes)
{
    const std::uint32_t value = bytes[0] | (bytes[1] << 8) | (bytes[2] << 16) | (std::uint32_t(bytes[3]) << 24);
    return static_cast<std::int32_t>(value);
}

// Width and height of a Windows bitmap's header: OS/2's 12-byte one has
// 16-bit sizes; a top-down bitmap has a negative height.
bool ReadBmpSize(std::FILE* file, int& width, int& height)
{
    unsigned char header[26];
    if (std::fread(header, 1, sizeof header, file) != sizeof header)
        return false;
    if (ReadInt32(header + 14) == 12) {
        width = header[18] | header[19] << 8;
        height = header[20] | header[21] << 8;
        return true;
    }
    const std::int32_t w = ReadInt32(header + 18);
    const std::int32_t h = ReadInt32(header + 22);
    if (w < 0 || h == INT32_MIN)
        return false;
    width = w;
    height = std::abs(h);
    return true;
}

bool ReadSize(const std::string& path, std::FILE* file, int& width, int& height)
{
    unsigned char head[8] = {};
    const size_t got = std::fread(head, 1, sizeof head, file);
    std::rewind(file);
    static const unsigned char png[] = {0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A};
    if (got >= 3 && head[0] == 0xFF && head[1] == 0xD8 && head[2] == 0xFF)
        return ReadJpegSize(file, width, height);
    if (got == 8 && std::memcmp(head, png, 8) == 0)
        return ReadPngSize(file, width, height);
    if (got >= 3 && std::memcmp(head, "GIF", 3) == 0)
        return ReadGifSize(path, width, height);
    if (got >= 2 && head[0] == 'B' && head[1] == 'M')
        return ReadBmpSize(file, width, height);
    return false;
}

} // namespace

bool GetPictureSize(const std::string& path, int& width, int& height)
{
    width = 0;
    height = 0;
    if (path.empty())
        return false;
    FileHandle file;
    if (!OpenRegularFile(path, file))
        return false;
    int w = 0, h = 0;
    const bool ok = ReadSize(path, file.get(), w, h);
    file.reset();
    if (ok) {
        width = w;
        height = h;
    }
    return ok;
}
