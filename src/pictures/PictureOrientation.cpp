/*
 * Finds how a photo is to be turned, answering 1 for every failure so that callers need no error
 * path. One function parses an Exif block in memory through libexif. The other tests a file's
 * first three bytes for a JPEG and takes the orientation that ReadJpegHeader fills in.
 */
#include "pictures/PictureOrientation.h"

#include "base/WholeFile.h"
#include "internal/JpegMarkers.h"

#include <cstring>
#include <limits>

#include <libexif/exif-data.h>

int ParseExifOrientation(const std::uint8_t* data, std::size_t size)
{
    // The lower bound keeps memcmp inside a short block, the upper one keeps the cast below from
    // cutting the size.
    if (size < 6 || size > std::numeric_limits<unsigned int>::max() || std::memcmp(data, "Exif\0\0", 6) != 0)
        return 1;
    ExifData* exif = exif_data_new();
    if (exif == nullptr)
        return 1;
    // Read the block as it stands: the library's repairs would add missing
    // entries and convert ones of the wrong type.
    exif_data_unset_option(exif, EXIF_DATA_OPTION_FOLLOW_SPECIFICATION);
    exif_data_load_data(exif, data, static_cast<unsigned int>(size));
    int orientation = 1;
    const ExifEntry* entry = exif_content_get_entry(exif->ifd[EXIF_IFD_0], EXIF_TAG_ORIENTATION);
    // exif_get_short takes two bytes without knowing the entry's length, so type and size are
    // tested first.
    if (entry != nullptr && entry->format == EXIF_FORMAT_SHORT && entry->components >= 1 && entry->size >= 2)
        orientation = exif_get_short(entry->data, exif_data_get_byte_order(exif));
    exif_data_unref(exif);
    return orientation >= 1 && orientation <= 8 ? orientation : 1;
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
