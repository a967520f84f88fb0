#include "pictures/BitmapReader.h"

#include "base/Format.h"
#include "base/WholeFile.h"
#include "internal/BitFields.h"
#include "internal/BufferedInput.h"
#include "internal/RunLengthRows.h"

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
    bool core = false;           // the 12-byte header of OS/2: 16-bit sizes, palette entries of three bytes
    bool topDown = false;        // a negative height: the first row of the file is the top one
    std::uint32_t masks[3] = {}; // red, green and blue of a 16- or 32-bit pixel
};

enum Compression : std::uint32_t { kRgb = 0, kRle8 = 1, kRle4 = 2, kBitFields = 3, kAlphaBitFields = 6 };

constexpr std::uint32_t kCoreHeader = 12;
constexpr std::uint32_t kInfoHeader = 40;
constexpr std::uint32_t kOs2Header = 64; // OS/2's long header, whose compressions 3 and 4 are its own
constexpr std::uint32_t kFileHeader = 14;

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
    bool ReadCoreHeader(BitmapHeader& header);
    bool ReadInfoHeader(BitmapHeader& header);
    bool ReadMasks(BitmapHeader& header);
    bool SkipTo(std::uint32_t offset, const char* failure);
    bool CheckHeader(BitmapHeader& header);
    bool CheckCompression(const BitmapHeader& header);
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
    std::optional<std::vector<std::uint8_t>> DecodeRows(const BitmapHeader& header);
    std::optional<std::vector<std::uint8_t>> DecodeRunLength(const BitmapHeader& header);

    BufferedInput m_input;
    std::optional<std::int64_t> m_remaining;
    PixelOrder m_order;
    std::string& m_status;
    std::int64_t& m_consumed;
    // Indexes 0..255 are all a bitmap of 8 bits or fewer can use; entries past
    // the palette read as black.
    PaletteColours m_colours{};
    std::optional<BitFields> m_fields;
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
    if (!ReadField(header.fileSize, 4) || !ReadField(header.reserved1, 2) || !ReadField(header.reserved2, 2) ||
        !ReadField(header.pixelOffset, 4) || !ReadField(header.headerSize, 4))
        return false;
    if (header.headerSize == kCoreHeader)
        return ReadCoreHeader(header);
    if (!ReadInfoHeader(header))
        return false;
    // A longer header (52, 56, 108 or 124 bytes) holds the masks, then what
    // only colour management needs.
    if (header.headerSize <= kInfoHeader)
        return true;
    if (header.headerSize >= kInfoHeader + 12 && header.headerSize != kOs2Header) {
        for (std::uint32_t& mask : header.masks) {
            if (!ReadField(mask, 4))
                return false;
        }
    }
    return SkipTo(kFileHeader + header.headerSize, "Read Error!");
}

bool BitmapDecoder::ReadCoreHeader(BitmapHeader& header)
{
    std::uint32_t width = 0, height = 0;
    header.core = true;
    const bool ok =
        ReadField(width, 2) && ReadField(height, 2) && ReadField(header.planes, 2) && ReadField(header.bitsPerPixel, 2);
    header.width = static_cast<std::int32_t>(width);
    header.height = static_cast<std::int32_t>(height);
    return ok;
}

// The 40 bytes every Windows header begins with; a header that claims
// another size below 40 is read as these too.
bool BitmapDecoder::ReadInfoHeader(BitmapHeader& header)
{
    std::uint32_t width = 0, height = 0;
    const bool ok = ReadField(width, 4) && ReadField(height, 4) && ReadField(header.planes, 2) &&
                    ReadField(header.bitsPerPixel, 2) && ReadField(header.compression, 4) &&
                    ReadField(header.imageSize, 4) && ReadField(header.xResolution, 4) &&
                    ReadField(header.yResolution, 4) && ReadField(header.coloursUsed, 4) &&
                    ReadField(header.importantColours, 4);
    header.width = static_cast<std::int32_t>(width);
    header.height = static_cast<std::int32_t>(height);
    return ok;
}

// After a 40-byte header, bit fields come as three masks (four with alpha,
// which a JPEG has no use for) before the pixel data.
bool BitmapDecoder::ReadMasks(BitmapHeader& header)
{
    const std::uint32_t bits = header.bitsPerPixel;
    if (bits != 16 && bits != 32)
        return true;
    const bool fields = header.compression == kBitFields || header.compression == kAlphaBitFields;
    if (!fields) {
        // Without masks 16 bits hold five of each colour, 32 bits blue, green, red and a spare byte.
        m_fields.emplace(bits == 16 ? BitFields(0x7C00, 0x03E0, 0x001F) : BitFields(0xFF0000, 0x00FF00, 0x0000FF));
        return true;
    }
    if (header.headerSize <= kInfoHeader) {
        for (std::uint32_t& mask : header.masks) {
            if (!ReadField(mask, 4))
                return false;
        }
        std::uint32_t alpha = 0;
        if (header.compression == kAlphaBitFields && !ReadField(alpha, 4))
            return false;
    }
    m_fields.emplace(header.masks[0], header.masks[1], header.masks[2]);
    return true;
}

// Reads up to offset, which must not lie behind.
bool BitmapDecoder::SkipTo(std::uint32_t offset, const char* failure)
{
    if (m_consumed > offset)
        return Fail("Corrupt palette");
    std::uint8_t byte = 0;
    while (m_consumed < offset) {
        if (!m_input.ReadByte(byte))
            return Fail(failure);
        ++m_consumed;
    }
    return true;
}

bool BitmapDecoder::CheckCompression(const BitmapHeader& header)
{
    const std::uint32_t bits = header.bitsPerPixel;
    const std::uint32_t compression = header.compression;
    if (compression == kRgb)
        return true;
    const bool os2 = header.headerSize == kOs2Header;
    if (compression == kRle8 || compression == kRle4) {
        const std::uint32_t wanted = compression == kRle8 ? 8 : 4;
        return bits == wanted ||
               Fail(Format("Unsupported bitmap: %u-bit run-length compression with %u bits per pixel", wanted, bits));
    }
    if ((compression == kBitFields || compression == kAlphaBitFields) && !os2)
        return bits == 16 || bits == 32 ||
               Fail(Format("Unsupported bitmap: bit fields with %u bits per pixel (only 16 and 32 are read)", bits));
    return Fail("This is a compressed file.");
}

// Refuses what the pixel rules cannot decode, before any palette or pixel is read.
bool BitmapDecoder::CheckHeader(BitmapHeader& header)
{
    const std::uint32_t bits = header.bitsPerPixel;
    if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32)
        return Fail(Format("Unsupported bit depth: %u bits per pixel (only 1, 4, 8, 16, 24 and 32 are read)", bits));
    if (!CheckCompression(header))
        return false;
    if (header.width < 0 || header.height == INT32_MIN)
        return Fail(
            Format("Unsupported bitmap size: %d x %d (negative widths are not read)", header.width, header.height));
    if (header.height < 0) {
        header.topDown = true;
        header.height = -header.height;
    }
    const std::int64_t pixels = std::int64_t(header.width) * header.height;
    if (pixels > INT32_MAX / 3)
        return Fail(Format("Bitmap too large: %d x %d", header.width, header.height));
    return true;
}

bool BitmapDecoder::ReadPalette(const BitmapHeader& header)
{
    const std::uint32_t bits = header.bitsPerPixel;
    if (bits > 8)
        return true;
    const std::uint32_t size = header.coloursUsed != 0 && !header.core ? header.coloursUsed : (1u << bits);
    const int entryBytes = header.core ? 3 : 4;
    // A palette that claims to reach past the pixels is refused before it is read.
    if (m_consumed + std::int64_t(size) * entryBytes > std::int64_t(header.pixelOffset))
        return Fail("Corrupt palette");
    const bool rgb = m_order == PixelOrder::Rgb;
    for (std::uint32_t entry = 0; entry < size; ++entry) {
        std::uint8_t bgrx[4];
        const size_t got = m_input.Read(bgrx, size_t(entryBytes));
        m_consumed += static_cast<std::int64_t>(got);
        if (got != size_t(entryBytes))
            return Fail("Read Error!");
        if (entry < m_colours.size())
            m_colours[entry] = {rgb ? bgrx[2] : bgrx[0], bgrx[1], rgb ? bgrx[0] : bgrx[2]};
    }
    return true;
}

bool BitmapDecoder::SkipToPixels(const BitmapHeader& header)
{
    // An offset past the end of the file leaves no pixels to read.
    return SkipTo(header.pixelOffset, "Read Error");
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
        StoreRow(row, width, bits);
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
    else if (m_fields)
        m_fields->ExpandRow(m_packed.data(), width, bits / 8, row, m_order);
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
        std::copy(m_colours[index].begin(), m_colours[index].end(), row);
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
    if (!ReadHeader(header) || !CheckHeader(header) || !ReadMasks(header) || !ReadPalette(header) ||
        !SkipToPixels(header))
        return std::nullopt;
    width = header.width;
    height = header.height;
    // Rows of no pixels hold no bytes; a height in the millions must not spin.
    if (width == 0 || height == 0)
        return std::vector<std::uint8_t>();
    if (header.compression == kRle8 || header.compression == kRle4)
        return DecodeRunLength(header);
    if (!FileHoldsRows(header)) {
        Fail("Read Error");
        return std::nullopt;
    }
    return DecodeRows(header);
}

std::optional<std::vector<std::uint8_t>> BitmapDecoder::DecodeRunLength(const BitmapHeader& header)
{
    std::vector<std::uint8_t> pixels;
    std::string failure;
    RunLengthRows rows(m_input, m_consumed, m_colours, int(header.bitsPerPixel));
    if (!rows.Decode(header.width, header.height, pixels, failure)) {
        Fail(failure);
        return std::nullopt;
    }
    if (!header.topDown)
        ReverseRows(pixels, size_t(header.width) * 3);
    return pixels;
}

std::optional<std::vector<std::uint8_t>> BitmapDecoder::DecodeRows(const BitmapHeader& header)
{
    const int width = header.width;
    const int height = header.height;
    std::vector<std::uint8_t> pixels;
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
            const int row = header.topDown ? fileRow : height - 1 - fileRow;
            read = ReadRow(pixels.data() + size_t(row) * rowBytes, width, bits);
        }
        if (!read || !SkipPadding(header.pixelOffset))
            return std::nullopt;
    }
    if (growing && !header.topDown)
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
    // A folder, a FIFO or a device is no file to read.
    FileHandle file;
    if (!OpenRegularFile(path, file)) {
        m_status = "Can't open file for reading :\n" + path;
        return std::nullopt;
    }
    // The decoder buffers on its own; a second buffer in the C library would only copy.
    std::setvbuf(file.get(), nullptr, _IONBF, 0);
    return ReadBitmap(file.get(), width, height, order);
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
