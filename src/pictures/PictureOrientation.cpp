#include "pictures/PictureOrientation.h"

#include "base/WholeFile.h"
#include "internal/JpegMarkers.h"

#include <cstring>

namespace {

constexpr std::uint16_t kOrientationTag = 0x0112;
constexpr std::uint16_t kShortType = 3;
constexpr std::size_t kExifHeader = 6; // "Exif\0\0"
constexpr std::size_t kEntryBytes = 12;

// Reads the TIFF structure's numbers in its own byte order.
class TiffBytes {
public:
    TiffBytes(const std::uint8_t* data, std::size_t size, bool bigEndian)
        : m_data(data), m_size(size), m_bigEndian(bigEndian)
    {
    }

    bool Has(std::size_t offset, std::size_t count) const { return offset <= m_size && count <= m_size - offset; }
    std::uint16_t Get16(std::size_t at) const
    {
        return m_bigEndian ? std::uint16_t(m_data[at] << 8 | m_data[at + 1])
                           : std::uint16_t(m_data[at] | m_data[at + 1] << 8);
    }
    std::uint32_t Get32(std::size_t at) const
    {
        const std::uint32_t high = Get16(m_bigEndian ? at : at + 2);
        const std::uint32_t low = Get16(m_bigEndian ? at + 2 : at);
        return high << 16 | low;
    }

private:
    const std::uint8_t* m_data;
    std::size_t m_size;
    bool m_bigEndian;
};

} // namespace

int ParseExifOrientation(const std::uint8_t* data, std::size_t size)
{
    if (size < kExifHeader + 8 || std::memcmp(data, "Exif\0\0", kExifHeader) != 0)
        return 1;
    const std::uint8_t* tiff = data + kExifHeader;
    const std::size_t tiffSize = size - kExifHeader;
    const bool little = tiff[0] == 'I' && tiff[1] == 'I';
    const bool big = tiff[0] == 'M' && tiff[1] == 'M';
    if (!little && !big)
        return 1;
    const TiffBytes bytes(tiff, tiffSize, big);
    if (bytes.Get16(2) != 42)
        return 1;
    const std::size_t directory = bytes.Get32(4);
    if (!bytes.Has(directory, 2))
        return 1;
    const std::size_t entries = bytes.Get16(directory);
    for (std::size_t i = 0; i < entries; ++i) {
        const std::size_t entry = directory + 2 + i * kEntryBytes;
        if (!bytes.Has(entry, kEntryBytes))
            return 1;
        if (bytes.Get16(entry) != kOrientationTag)
            continue;
        if (bytes.Get16(entry + 2) != kShortType || bytes.Get32(entry + 4) < 1)
            return 1;
        const int orientation = bytes.Get16(entry + 8);
        return orientation >= 1 && orientation <= 8 ? orientation : 1;
    }
    return 1;
}

int GetPictureOrientation(const std::string& path)
{
    FileHandle file;
    if (!OpenRegularFile(path, file))
        return 1;
    unsigned char head[3] = {};
    if (std::fread(head, 1, sizeof head, file.get()) != sizeof head || head[0] != 0xFF || head[1] != 0xD8 ||
        head[2] != 0xFF)
        return 1;
    std::rewind(file.get());
    JpegHeader header;
    return ReadJpegHeader(file.get(), header) ? header.orientation : 1;
}
