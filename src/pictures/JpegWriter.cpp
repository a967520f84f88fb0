#include "pictures/JpegWriter.h"

#include "base/Format.h"
#include "base/SaveFile.h"
#include "pictures/JpegConversion.h"

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include <jerror.h>
#include <jpeglib.h>

namespace {

// The library's fatal errors come back here instead of ending the program.
struct JpegFailure {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
    std::string* message; // the library's last words
};

void ShowFatalError(j_common_ptr info)
{
    char message[JMSG_LENGTH_MAX] = {};
    info->err->format_message(info, message);
    try {
        *reinterpret_cast<JpegFailure*>(info->err)->message = std::string("JPEG Fatal Error: ") + message;
    } catch (...) {
        // Nothing may unwind through the library's frames.
    }
}

[[noreturn]] void JpegFatalError(j_common_ptr info)
{
    ShowFatalError(info);
    std::longjmp(reinterpret_cast<JpegFailure*>(info->err)->jump, 1);
}

// The compressed bytes go through this buffer into the SaveFile; a failed
// write stops the library as its own file errors do.
struct SaveFileDestination {
    jpeg_destination_mgr manager;
    SaveFile* file;
    Result* written;
    JOCTET buffer[65536];
};

void StartDestination(j_compress_ptr info)
{
    auto* destination = reinterpret_cast<SaveFileDestination*>(info->dest);
    destination->manager.next_output_byte = destination->buffer;
    destination->manager.free_in_buffer = sizeof destination->buffer;
}

void WriteBuffered(j_compress_ptr info, std::size_t count)
{
    auto* destination = reinterpret_cast<SaveFileDestination*>(info->dest);
    *destination->written = destination->file->Write(std::span<const std::uint8_t>(destination->buffer, count));
    if (!*destination->written)
        ERREXIT(info, JERR_FILE_WRITE);
}

boolean FlushFullBuffer(j_compress_ptr info)
{
    auto* destination = reinterpret_cast<SaveFileDestination*>(info->dest);
    WriteBuffered(info, sizeof destination->buffer);
    StartDestination(info);
    return TRUE;
}

void FinishDestination(j_compress_ptr info)
{
    auto* destination = reinterpret_cast<SaveFileDestination*>(info->dest);
    WriteBuffered(info, sizeof destination->buffer - destination->manager.free_in_buffer);
}

// Compresses the rows into the file. Only trivially destructible objects
// live in this frame, which the library's errors leave by longjmp.
bool Compress(SaveFileDestination& destination, const std::uint8_t* rows, int width, int height,
              J_COLOR_SPACE colourSpace, int quality, std::string& message)
{
    jpeg_compress_struct info;
    std::memset(&info, 0, sizeof info);
    JpegFailure failure;
    info.err = jpeg_std_error(&failure.manager);
    failure.manager.error_exit = JpegFatalError;
    failure.message = &message;
    if (setjmp(failure.jump)) {
        jpeg_destroy_compress(&info);
        return false;
    }
    jpeg_CreateCompress(&info, 62, sizeof(jpeg_compress_struct));
    destination.manager.init_destination = StartDestination;
    destination.manager.empty_output_buffer = FlushFullBuffer;
    destination.manager.term_destination = FinishDestination;
    info.dest = &destination.manager;
    info.image_width = static_cast<JDIMENSION>(width);
    info.image_height = static_cast<JDIMENSION>(height);
    const int components = colourSpace == JCS_GRAYSCALE ? 1 : 3;
    info.input_components = components;
    info.in_color_space = colourSpace;
    // The defaults of a BGR source are those of an RGB one: the same file.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    jpeg_start_compress(&info, TRUE);
    const size_t stride = size_t(width) * size_t(components);
    while (info.next_scanline < info.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(rows + size_t(info.next_scanline) * stride);
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return true;
}

} // namespace

Result WriteJpegFile(const std::string& target, const std::uint8_t* pixels, int width, int height, bool colour,
                     int quality, PixelOrder order)
{
    if (pixels == nullptr || width <= 0 || height <= 0)
        return Result::Failure("");
    std::vector<std::uint8_t> grey;
    if (!colour) {
        try {
            grey = ConvertToGrey(pixels, size_t(width) * size_t(height), order);
        } catch (const std::bad_alloc&) {
            return Result::Failure("Memory error.");
        }
    }
    // Through a link to the file it names; a device or a pipe is written in place.
    SaveFile file(target, SaveFile::Links::WriteThrough);
    if (Result opened = file.Open(); !opened) {
        return Result::Failure(Format("Can't open %s\n%s", target.c_str(), opened.GetMessage().c_str()));
    }
    auto destination = std::make_unique<SaveFileDestination>();
    Result written = Result::Ok();
    destination->file = &file;
    destination->written = &written;
    const std::uint8_t* rows = colour ? pixels : grey.data();
    // On a failure the SaveFile removes what was written; the target stays.
    const J_COLOR_SPACE colourSpace = !colour ? JCS_GRAYSCALE : order == PixelOrder::Bgr ? JCS_EXT_BGR : JCS_RGB;
    std::string libraryMessage;
    if (!Compress(*destination, rows, width, height, colourSpace, quality, libraryMessage)) {
        // A failed write stops the library too: the write's cause comes first.
        if (!written)
            return Result::Failure(Format("Can't write %s\n%s", target.c_str(), written.GetMessage().c_str()));
        return Result::Failure(libraryMessage);
    }
    if (Result committed = file.Commit(); !committed)
        return Result::Failure(Format("Can't write %s\n%s", target.c_str(), committed.GetMessage().c_str()));
    return Result::Ok();
}
