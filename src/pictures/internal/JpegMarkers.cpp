#include "internal/JpegMarkers.h"

#include "pictures/PictureOrientation.h"

#include <csetjmp>
#include <cstring>

#include <jpeglib.h>

namespace {

struct JpegErrors {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

void JpegErrorExit(j_common_ptr info)
{
    std::longjmp(reinterpret_cast<JpegErrors*>(info->err)->jump, 1);
}

void JpegSilence(j_common_ptr) {}

// The orientation of the first APP1 segment that is an Exif block, as
// browsers take it.
int FindOrientation(const jpeg_decompress_struct& info)
{
    for (jpeg_saved_marker_ptr marker = info.marker_list; marker != nullptr; marker = marker->next) {
        if (marker->marker == JPEG_APP0 + 1 && marker->data_length >= 6 &&
            std::memcmp(marker->data, "Exif\0\0", 6) == 0)
            return ParseExifOrientation(marker->data, marker->data_length);
    }
    return 1;
}

} // namespace

// Only trivially destructible objects live in the frames that longjmp crosses.
bool ReadJpegHeader(std::FILE* file, JpegHeader& header)
{
    jpeg_decompress_struct info;
    JpegErrors errors;
    info.err = jpeg_std_error(&errors.manager);
    errors.manager.error_exit = JpegErrorExit;
    errors.manager.output_message = JpegSilence;
    if (setjmp(errors.jump)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_stdio_src(&info, file);
    // An APP1 segment is at most 64 KB, and only those are kept.
    jpeg_save_markers(&info, JPEG_APP0 + 1, 0xFFFF);
    jpeg_read_header(&info, TRUE);
    header.width = static_cast<int>(info.image_width);
    header.height = static_cast<int>(info.image_height);
    header.orientation = FindOrientation(info);
    jpeg_destroy_decompress(&info);
    return true;
}
