/*
 * Lets libexif parse the file, then copies the original-date entry out as raw text without
 * checking its format.
 */
#include "internal/ExifDate.h"

#include <libexif/exif-data.h>

bool ReadExifDateTaken(const std::string& path, std::string& text)
{
    text.clear();
    ExifData* data = exif_data_new_from_file(path.c_str());
    if (data == nullptr)
        return false;
    ExifEntry* entry = exif_content_get_entry(data->ifd[EXIF_IFD_EXIF], EXIF_TAG_DATE_TIME_ORIGINAL);
    if (entry != nullptr && entry->data != nullptr && entry->size > 0) {
        const char* bytes = reinterpret_cast<const char*>(entry->data);
        size_t length = 0;
        // The entry's size bounds the scan, so data without a closing zero byte is not overrun.
        while (length < entry->size && bytes[length] != '\0')
            ++length;
        text.assign(bytes, length);
    }
    exif_data_unref(data);
    return !text.empty();
}
