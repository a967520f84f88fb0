/*
 * Makes small pictures for tests and decodes JPEGs for comparison. BMP and Exif data are put
 * together byte by byte in memory, so a test can choose each field, while GIF, PNG and JPEG files
 * are written through their usual libraries. The bytes of ExifWithDateTaken fit the app1 argument
 * of WriteJpeg, and DecodeWithDjpeg reads a JPEG back through the separate djpeg program.
 */
#include "support/PictureFixtures.h"

#include <cctype>
#include <cstdio>
#include <stdexcept>

#include <gif_lib.h>
#include <jpeglib.h>
#include <png.h>

namespace {

// Low byte first, as BMP and "II" TIFF data want it: 0x1234 becomes 34 12. Higher bits are
// dropped.
void Put16(Bytes& out, std::uint32_t value)
{
    out.push_back(std::uint8_t(value));
    out.push_back(std::uint8_t(value >> 8));
}

void Put32(Bytes& out, std::uint32_t value)
{
    Put16(out, value & 0xFFFF);
    Put16(out, value >> 16);
}

std::FILE* OpenForWriting(const std::filesystem::path& path)
{
    std::FILE* file = std::fopen(path.string().c_str(), "wb");
    if (file == nullptr)
        throw std::runtime_error("cannot write " + path.string());
    return file;
}

} // namespace

Bytes BuildBmp(const BmpLayout& layout)
{
    const bool core = layout.headerSize == 12;
    const std::uint32_t entryBytes = core ? 3 : 4;
    // Only a 40-byte header has its masks after it, counted separately: three masks and no palette
    // put the pixels at 14 + 40 + 12 = 66. In a longer header the masks lie within headerSize.
    const std::uint32_t maskBytes = layout.headerSize == 40 ? 4 * std::uint32_t(layout.masks.size()) : 0;
    const std::uint32_t paletteEnd =
        14 + layout.headerSize + maskBytes + entryBytes * std::uint32_t(layout.palette.size());
    // A given pixelOffset changes the stored offset and file size only. The rows still follow the
    // gap directly, so the header can be made to disagree with the data.
    const std::uint32_t offset = layout.pixelOffset.value_or(paletteEnd + std::uint32_t(layout.gap.size()));
    Bytes out = {'B', 'M'};
    Put32(out, offset + std::uint32_t(layout.rows.size()));
    Put16(out, 0);
    Put16(out, 0);
    Put32(out, offset);
    Put32(out, layout.headerSize);
    if (core) {
        Put16(out, std::uint32_t(layout.width));
        Put16(out, std::uint32_t(layout.height));
        Put16(out, 1);
        Put16(out, std::uint32_t(layout.bitsPerPixel));
    } else {
        Put32(out, std::uint32_t(layout.width));
        Put32(out, std::uint32_t(layout.height));
        Put16(out, 1);
        Put16(out, std::uint32_t(layout.bitsPerPixel));
        Put32(out, layout.compression);
        Put32(out, std::uint32_t(layout.rows.size()));
        Put32(out, 2835);
        Put32(out, 2835);
        Put32(out, layout.coloursUsed);
        Put32(out, 0);
        for (std::uint32_t mask : layout.masks)
            Put32(out, mask);
        // Fills a longer header up to its stated size; after a 40-byte one there is nothing to
        // fill.
        while (out.size() < 14 + layout.headerSize)
            out.push_back(0);
    }
    // A colour is 0xRRGGBB and lands in the file as blue, green, red.
    for (std::uint32_t colour : layout.palette) {
        out.push_back(std::uint8_t(colour));
        out.push_back(std::uint8_t(colour >> 8));
        out.push_back(std::uint8_t(colour >> 16));
        if (!core)
            out.push_back(0);
    }
    out.insert(out.end(), layout.gap.begin(), layout.gap.end());
    out.insert(out.end(), layout.rows.begin(), layout.rows.end());
    return out;
}

Bytes BuildBmp24(int width, int height, const Bytes& rgb)
{
    BmpLayout layout;
    layout.width = width;
    layout.height = height;
    // BMP stores the bottom row first when the height is positive, hence the count downwards. rgb
    // holds the top row first, three bytes a pixel without padding.
    for (int y = height - 1; y >= 0; --y) {
        for (int x = 0; x < width; ++x) {
            const std::uint8_t* pixel = rgb.data() + (size_t(y) * width + x) * 3;
            layout.rows.insert(layout.rows.end(), {pixel[2], pixel[1], pixel[0]});
        }
        // Each earlier row ended on a multiple of 4, so the total size tells the padding of this
        // one: 3 pixels are 9 bytes and get 3 zeros.
        while (layout.rows.size() % 4 != 0)
            layout.rows.push_back(0);
    }
    return BuildBmp(layout);
}

void WriteGif(const std::filesystem::path& path, int width, int height, int frames)
{
    int error = 0;
    GifFileType* gif = EGifOpenFileName(path.string().c_str(), false, &error);
    if (gif == nullptr)
        throw std::runtime_error("cannot write " + path.string());
    GifColorType colours[2] = {{0, 0, 0}, {255, 255, 255}};
    ColorMapObject* map = GifMakeMapObject(2, colours);
    EGifPutScreenDesc(gif, width, height, 1, 0, map);
    std::vector<GifPixelType> line(size_t(width), 0);
    for (int frame = 0; frame < frames; ++frame) {
        // A frame delay of 10/100 s in a graphics control block, as animations carry.
        GifByteType control[4] = {0, 10, 0, 0};
        EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, control);
        EGifPutImageDesc(gif, 0, 0, width, height, false, nullptr);
        for (int y = 0; y < height; ++y) {
            // Rows alternate between the two colours and each frame swaps them, so successive
            // frames differ: row 0 is black in frame 0 and white in frame 1.
            std::fill(line.begin(), line.end(), GifPixelType((y + frame) % 2));
            EGifPutLine(gif, line.data(), width);
        }
    }
    GifFreeMapObject(map);
    EGifCloseFile(gif, &error);
}

void WritePng(const std::filesystem::path& path, int width, int height)
{
    std::FILE* file = OpenForWriting(path);
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_init_io(png, file);
    png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    std::vector<png_byte> row(size_t(width) * 3, 0x80);
    for (int y = 0; y < height; ++y)
        png_write_row(png, row.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    // libpng leaves a stream given to png_init_io open.
    std::fclose(file);
}

void WriteJpeg(const std::filesystem::path& path, int width, int height, const Bytes& app1)
{
    std::FILE* file = OpenForWriting(path);
    jpeg_compress_struct info;
    jpeg_error_mgr errors;
    // The error handler must be in place before jpeg_create_compress, which may already report
    // through it.
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    jpeg_stdio_dest(&info, file);
    info.image_width = JDIMENSION(width);
    info.image_height = JDIMENSION(height);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    // Must follow jpeg_set_defaults, which sets this field itself. Without the JFIF segment, app1
    // comes right after the start of the image, where Exif belongs.
    info.write_JFIF_header = app1.empty();
    jpeg_start_compress(&info, TRUE);
    // Markers go between jpeg_start_compress and the first scanline. One segment holds at most
    // 65533 bytes of data.
    if (!app1.empty())
        jpeg_write_marker(&info, JPEG_APP0 + 1, app1.data(), unsigned(app1.size()));
    std::vector<JSAMPLE> row(size_t(width) * 3, 200);
    while (info.next_scanline < info.image_height) {
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    std::fclose(file);
}

// Offsets count from the "II", 6 bytes into the result. Each directory takes 2 + 12 + 4 = 18
// bytes, so the first spans 8 to 26, the second 26 to 44, and the text follows. The text needs at
// least 4 characters, since TIFF keeps values of up to 4 bytes in the entry itself.
Bytes ExifWithDateTaken(const std::string& text)
{
    Bytes out = {'E', 'x', 'i', 'f', 0, 0, 'I', 'I', 42, 0};
    Put32(out, 8); // IFD0 right after the TIFF header
    // IFD0 (offset 8): one entry, the pointer to the Exif IFD at 26.
    Put16(out, 1);
    Put16(out, 0x8769);
    Put16(out, 4); // LONG
    Put32(out, 1);
    Put32(out, 26);
    Put32(out, 0);
    // Exif IFD (offset 26): the date taken as ASCII at offset 44.
    Put16(out, 1);
    Put16(out, 0x9003);
    Put16(out, 2); // ASCII
    // The count includes the closing zero: 19 characters give 20.
    Put32(out, std::uint32_t(text.size() + 1));
    Put32(out, 44);
    Put32(out, 0);
    out.insert(out.end(), text.begin(), text.end());
    out.push_back(0);
    return out;
}

std::optional<DecodedImage> DecodeWithDjpeg(const std::filesystem::path& path)
{
    const std::string command = "djpeg -pnm '" + path.string() + "'";
    std::FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr)
        return std::nullopt;
    char magic[3] = {};
    int maxValue = 0;
    DecodedImage image;
    // fgetc takes the single whitespace byte after the maximum value. A blank in the format would
    // skip more, and eat samples that happen to look like whitespace.
    if (std::fscanf(pipe, "%2s %d %d %d", magic, &image.width, &image.height, &maxValue) != 4 ||
        std::fgetc(pipe) == EOF) {
        pclose(pipe);
        return std::nullopt;
    }
    image.components = std::string(magic) == "P6" ? 3 : 1;
    image.samples.resize(size_t(image.width) * image.height * image.components);
    const size_t got = std::fread(image.samples.data(), 1, image.samples.size(), pipe);
    // pclose comes first so that it runs even when samples are short; a failed djpeg discards the
    // picture.
    if (pclose(pipe) != 0 || got != image.samples.size())
        return std::nullopt;
    return image;
}

// Only the signature is real, the rest is the text. The extension counts in either case, and one
// other than .gif or .png gets the JPEG start.
std::string PictureText(const std::string& name, const std::string& text)
{
    std::string extension = std::filesystem::path(name).extension().string();
    for (char& c : extension)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (extension == ".gif")
        return "GIF89a" + text;
    if (extension == ".png")
        return std::string("\x89PNG\r\n\x1a\n", 8) + text;
    return "\xFF\xD8\xFF\xE0" + text;
}
