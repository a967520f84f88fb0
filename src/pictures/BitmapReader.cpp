#include "pictures/BitmapReader.h"

#include "base/Format.h"
#include "internal/BufferedInput.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstring>
#include <filesystem>
#include <new>

namespace {

struct BitmapHeader {
    std::uint32_t fileSize = 0;
    std::uint32_t reserved1 = 0;
    std::uint32_t reserved2 = 0;
    std::uint32_t pixelOffset = 0;
    std::uint32_t headerSize = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::uint32_t planes = 0;
    std::uint32_t bitsPerPixel = 0;
    std::uint32_t compression = 0;
    std::uint32_t imageSize = 0;
    std::uint32_t xResolution = 0;
    std::uint32_t yResolution = 0;
    std::uint32_t coloursUsed = 0;
    std::uint32_t importantColours = 0;
};

struct Rgb {
    std::uint8_t red = 0, green = 0, blue = 0;
};

// Bytes left in the file from where it stands, when the file can tell.
std::optional<std::int64_t> RemainingBytes(std::FILE* file)
{
    const long start = std::ftell(file);
    if (start < 0 || std::fseek(file, 0, SEEK_END) != 0)
        return std::nullopt;
    const long end = std::ftell(file);
    if (std::fseek(file, start, SEEK_SET) != 0 || end < start)
        return std::nullopt;
    return end - start;
}

// One read of one file: the stream, the byte count and the first failure.
class BitmapDecoder {
public:
    BitmapDecoder(std::FILE* file, PixelOrder order, std::string& status, std::int64_t& consumed)
        : m_input(file), m_remaining(RemainingBytes(file)), m_order(order), m_status(status), m_consumed(consumed)
    {
    }

    std::optional<std::vector<std::uint8_t>> Decode(int& width, int& height);

private:
    bool Fail(const std::string& status)
    {
        m_status = status;
        return false;
    }
    bool ReadField(std::uint32_t& value, int size);
    bool ReadHeader(BitmapHeader& header);
    bool CheckHeader(const BitmapHeader& header);
    bool ReadPalette(const BitmapHeader& header);
    bool SkipToPixels(const BitmapHeader& header);
    bool FileHoldsRows(const BitmapHeader& header) const;
    bool ReadRowBytes(int width, int bits);
    bool ReadExactly(std::uint8_t* target, size_t count);
    bool ReadRow(std::uint8_t* row, int width, int bits);
    void StoreRow(std::uint8_t* row, int width, int bits) const;
    void CopyRow24(std::uint8_t* row, int width) const;
    void ExpandRowIndexed(std::uint8_t* row, int width, int bits) const;
    bool SkipPadding(std::uint32_t pixelOffset);
    bool Allocate(std::vector<std::uint8_t>& pixels, size_t size);

    BufferedInput m_input;
    std::optional<std::int64_t> m_remaining;
    PixelOrder m_order;
    std::string& m_status;
    std::int64_t& m_consumed;
    // Indexes 0..255 are all a bitmap of 8 bits or fewer can use; entries past
    // the palette read as black.
    std::array<Rgb, 256> m_palette{};
    std::uint32_t m_paletteSize = 0;
    std::vector<std::uint8_t> m_packed;
};

bool BitmapDecoder::ReadField(std::uint32_t& value, int size)
{
    std::uint8_t bytes[4] = {};
    const size_t got = m_input.Read(bytes, static_cast<size_t>(size));
    m_consumed += static_cast<std::int64_t>(got);
    if (got != static_cast<size_t>(size))
        return Fail("Read Error!");
    value = 0;
    for (int i = size - 1; i >= 0; --i)
        value = (value << 8) | bytes[i];
    return true;
}

bool BitmapDecoder::ReadHeader(BitmapHeader& header)
{
    std::uint32_t width = 0, height = 0;
    const bool ok = ReadField(header.fileSize, 4) && ReadField(header.reserved1, 2) && ReadField(header.reserved2, 2) &&
                    ReadField(header.pixelOffset, 4) && ReadField(header.headerSize, 4) && ReadField(width, 4) &&
                    ReadField(height, 4) && ReadField(header.planes, 2) && ReadField(header.bitsPerPixel, 2) &&
                    ReadField(header.compression, 4) && ReadField(header.imageSize, 4) &&
                    ReadField(header.xResolution, 4) && ReadField(header.yResolution, 4) &&
                    ReadField(header.coloursUsed, 4) && ReadField(header.importantColours, 4);
    header.width = static_cast<std::int32_t>(width);
    header.height = static_cast<std::int32_t>(height);
    return ok;
}

// Refuses what the pixel rules cannot decode, before any palette or pixel is read.
bool BitmapDecoder::CheckHeader(const BitmapHeader& header)
{
    if (header.compression != 0)
        return Fail("This is a compressed file.");
    const std::uint32_t bits = header.bitsPerPixel;
    if (bits != 1 && bits != 4 && bits != 8 && bits != 24)
        return Fail(Format("Unsupported bit depth: %u bits per pixel (only 1, 4, 8 and 24 are read)", bits));
    if (header.width < 0 || header.height < 0)
        return Fail(
            Format("Unsupported bitmap size: %d x %d (negative sizes are not read)", header.width, header.height));
    const std::int64_t pixels = std::int64_t(header.width) * header.height;
    if (pixels > INT32_MAX / 3)
        return Fail(Format("Bitmap too large: %d x %d", header.width, header.height));
    return true;
}

bool BitmapDecoder::ReadPalette(const BitmapHeader& header)
{
    const std::uint32_t bits = header.bitsPerPixel;
    if (bits == 24)
        return true;
    m_paletteSize = header.coloursUsed != 0 ? header.coloursUsed : (1u << bits);
    for (std::uint32_t entry = 0; entry < m_paletteSize; ++entry) {
        std::uint8_t bgrx[4];
        const size_t got = m_input.Read(bgrx, 4);
        m_consumed += static_cast<std::int64_t>(got);
        if (got != 4)
            return Fail("Read Error!");
        if (entry < m_palette.size())
            m_palette[entry] = Rgb{bgrx[2], bgrx[1], bgrx[0]};
    }
    return true;
}

bool BitmapDecoder::SkipToPixels(const BitmapHeader& header)
{
    if (m_consumed > header.pixelOffset)
        return Fail("Corrupt palette");
    std::uint8_t byte = 0;
    while (m_consumed < header.pixelOffset) {
        // An offset past the end of the file leaves no pixels to read.
        if (!m_input.ReadByte(byte))
            return Fail("Read Error");
        ++m_consumed;
    }
    return true;
}

// A truncated file cannot back the buffer its header asks for.
bool BitmapDecoder::FileHoldsRows(const BitmapHeader& header) const
{
    if (!m_remaining)
        return true;
    const std::int64_t rowBytes = (std::int64_t(header.width) * header.bitsPerPixel + 7) / 8;
    const std::int64_t stride = (rowBytes + 3) / 4 * 4;
    return stride * header.height <= *m_remaining - m_consumed;
}

// The file's bytes of one row into m_packed. From a stream that cannot tell
// its size the buffer grows as the bytes arrive, so a header claiming a row
// of gigabytes costs only what was really sent.
bool BitmapDecoder::ReadRowBytes(int width, int bits)
{
    constexpr size_t kStep = 64 * 1024;
    const size_t count = (size_t(width) * size_t(bits) + 7) / 8;
    // A file that holds its rows gets the row buffer once, at its full size.
    if (m_remaining)
        return (m_packed.size() == count || Allocate(m_packed, count)) && ReadExactly(m_packed.data(), count);
    m_packed.clear();
    while (m_packed.size() < count) {
        const size_t step = std::min(kStep, count - m_packed.size());
        const size_t at = m_packed.size();
        if (!Allocate(m_packed, at + step) || !ReadExactly(m_packed.data() + at, step))
            return false;
    }
    return true;
}

bool BitmapDecoder::ReadExactly(std::uint8_t* target, size_t count)
{
    const size_t got = m_input.Read(target, count);
    m_consumed += static_cast<std::int64_t>(got);
    // A cut row is a truncated file, never a picture with black pixels.
    return got == count || Fail("Read Error");
}

// Blue, green, red in the file; red, green, blue in a picture in that order.
void TurnPixels(std::uint8_t* pixels, size_t count, PixelOrder order)
{
    if (order == PixelOrder::Bgr)
        return;
    for (size_t i = 0; i < count; ++i, pixels += 3)
        std::swap(pixels[0], pixels[2]);
}

// A row of a file that holds its rows; 24-bit pixels are read straight into
// the picture's row.
bool BitmapDecoder::ReadRow(std::uint8_t* row, int width, int bits)
{
    if (bits != 24) {
        if (!ReadRowBytes(width, bits))
            return false;
        ExpandRowIndexed(row, width, bits);
        return true;
    }
    if (!ReadExactly(row, size_t(width) * 3))
        return false;
    TurnPixels(row, size_t(width), m_order);
    return true;
}

// The pixels of the row read into m_packed.
void BitmapDecoder::StoreRow(std::uint8_t* row, int width, int bits) const
{
    if (bits == 24)
        CopyRow24(row, width);
    else
        ExpandRowIndexed(row, width, bits);
}

void BitmapDecoder::CopyRow24(std::uint8_t* row, int width) const
{
    std::memcpy(row, m_packed.data(), size_t(width) * 3);
    TurnPixels(row, size_t(width), m_order);
}

void BitmapDecoder::ExpandRowIndexed(std::uint8_t* row, int width, int bits) const
{
    const int perByte = 8 / bits;
    const unsigned mask = (1u << bits) - 1;
    for (int x = 0; x < width; ++x) {
        const int shift = 8 - bits * (x % perByte + 1);
        const unsigned index = (m_packed[size_t(x / perByte)] >> shift) & mask;
        const Rgb colour = index < m_paletteSize ? m_palette[index] : Rgb{};
        const bool rgb = m_order == PixelOrder::Rgb;
        row[0] = rgb ? colour.red : colour.blue;
        row[1] = colour.green;
        row[2] = rgb ? colour.blue : colour.red;
        row += 3;
    }
}

bool BitmapDecoder::SkipPadding(std::uint32_t pixelOffset)
{
    std::uint8_t byte = 0;
    while ((m_consumed - pixelOffset) % 4 != 0) {
        if (!m_input.ReadByte(byte))
            return Fail("Read Error");
        ++m_consumed;
    }
    return true;
}

bool BitmapDecoder::Allocate(std::vector<std::uint8_t>& pixels, size_t size)
{
    try {
        pixels.resize(size);
    } catch (const std::bad_alloc&) {
        return Fail("Memory alloc Failed");
    }
    return true;
}

void ReverseRows(std::vector<std::uint8_t>& pixels, size_t rowBytes)
{
    const size_t rows = pixels.size() / rowBytes;
    for (size_t top = 0, bottom = rows - 1; top < bottom; ++top, --bottom)
        std::swap_ranges(pixels.begin() + top * rowBytes, pixels.begin() + (top + 1) * rowBytes,
                         pixels.begin() + bottom * rowBytes);
}

std::optional<std::vector<std::uint8_t>> BitmapDecoder::Decode(int& width, int& height)
{
    std::uint8_t signature[2] = {};
    const size_t got = m_input.Read(signature, 2);
    m_consumed += static_cast<std::int64_t>(got);
    if (got != 2 || signature[0] != 'B' || signature[1] != 'M') {
        Fail("Not a valid BMP File");
        return std::nullopt;
    }
    BitmapHeader header;
    if (!ReadHeader(header) || !CheckHeader(header) || !ReadPalette(header) || !SkipToPixels(header))
        return std::nullopt;
    width = header.width;
    height = header.height;
    if (!FileHoldsRows(header)) {
        Fail("Read Error");
        return std::nullopt;
    }
    std::vector<std::uint8_t> pixels;
    // Rows of no pixels hold no bytes; a height in the millions must not spin.
    if (width == 0 || height == 0)
        return pixels;
    // A stream that cannot tell its size (a pipe) gets its rows in file order
    // in a buffer that grows as they arrive, so a header alone cannot claim
    // gigabytes; they are turned top-down at the end.
    const bool growing = !m_remaining;
    const size_t rowBytes = size_t(width) * 3;
    if (!growing && !Allocate(pixels, rowBytes * size_t(height)))
        return std::nullopt;
    const int bits = static_cast<int>(header.bitsPerPixel);
    for (int fileRow = 0; fileRow < height; ++fileRow) {
        bool read = false;
        if (growing) {
            // From a stream the row's bytes come first, then the room for its pixels.
            read = ReadRowBytes(width, bits) && Allocate(pixels, rowBytes * size_t(fileRow + 1));
            if (read)
                StoreRow(pixels.data() + size_t(fileRow) * rowBytes, width, bits);
        } else {
            read = ReadRow(pixels.data() + size_t(height - 1 - fileRow) * rowBytes, width, bits);
        }
        if (!read || !SkipPadding(header.pixelOffset))
            return std::nullopt;
    }
    if (growing)
        ReverseRows(pixels, rowBytes);
    return pixels;
}

} // namespace

std::optional<std::vector<std::uint8_t>> CBitmapReader::ReadBitmap(const std::string& path, int& width, int& height,
                                                                   PixelOrder order)
{
    width = 0;
    height = 0;
    m_status = "OK";
    m_consumed = 0;
    // Some systems open a folder for reading; it is still no file to read.
    std::error_code error;
    std::FILE* file = std::filesystem::is_directory(path, error) ? nullptr : std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        m_status = "Can't open file for reading :\n" + path;
        return std::nullopt;
    }
    // The decoder buffers on its own; a second buffer in the C library would only copy.
    std::setvbuf(file, nullptr, _IONBF, 0);
    auto pixels = ReadBitmap(file, width, height, order);
    std::fclose(file);
    return pixels;
}

std::optional<std::vector<std::uint8_t>> CBitmapReader::ReadBitmap(std::FILE* file, int& width, int& height,
                                                                   PixelOrder order)
{
    width = 0;
    height = 0;
    m_status = "OK";
    m_consumed = 0;
    BitmapDecoder decoder(file, order, m_status, m_consumed);
    return decoder.Decode(width, height);
}
