#include "pictures/JpegWriter.h"

#include "base/Format.h"
#include "base/TempFile.h"
#include "base/UserPrompt.h"
#include "pictures/JpegConversion.h"

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <new>
#include <vector>

#include <jerror.h>
#include <jpeglib.h>

namespace {

// The library's fatal errors come back here instead of ending the program.
struct JpegFailure {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
    UserPrompt* prompt;
};

void ShowFatalError(j_common_ptr info)
{
    char message[JMSG_LENGTH_MAX] = {};
    info->err->format_message(info, message);
    try {
        reinterpret_cast<JpegFailure*>(info->err)->prompt->ShowError(std::string("JPEG Fatal Error: ") + message);
    } catch (...) {
        // Nothing may unwind through the library's frames.
    }
}

[[noreturn]] void JpegFatalError(j_common_ptr info)
{
    ShowFatalError(info);
    std::longjmp(reinterpret_cast<JpegFailure*>(info->err)->jump, 1);
}

// Compresses the rows into the open file. Only trivially destructible
// objects live in this frame, which the library's errors leave by longjmp.
bool Compress(std::FILE* file, const std::uint8_t* rows, int width, int height, int components, int quality,
              UserPrompt& prompt)
{
    jpeg_compress_struct info;
    std::memset(&info, 0, sizeof info);
    JpegFailure failure;
    info.err = jpeg_std_error(&failure.manager);
    failure.manager.error_exit = JpegFatalError;
    failure.prompt = &prompt;
    if (setjmp(failure.jump)) {
        jpeg_destroy_compress(&info);
        return false;
    }
    jpeg_CreateCompress(&info, 62, sizeof(jpeg_compress_struct));
    jpeg_stdio_dest(&info, file);
    info.image_width = static_cast<JDIMENSION>(width);
    info.image_height = static_cast<JDIMENSION>(height);
    info.input_components = components;
    info.in_color_space = components == 3 ? JCS_RGB : JCS_GRAYSCALE;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    jpeg_start_compress(&info, TRUE);
    const size_t stride = size_t(width) * size_t(components);
    while (info.next_scanline < info.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(rows + size_t(info.next_scanline) * stride);
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    // A full disk shows only when the last block leaves the C library's buffer.
    if (std::fflush(file) != 0 || std::ferror(file))
        ERREXIT(&info, JERR_FILE_WRITE);
    jpeg_destroy_compress(&info);
    return true;
}

// A new file beside the target, so a failed write never touches the target.
std::FILE* OpenBeside(const std::string& target, std::string& tempPath)
{
    const std::filesystem::path path(target);
    tempPath = CreateUniqueTempFile(path.parent_path().string(), "." + path.filename().string() + ".");
    return tempPath.empty() ? nullptr : std::fopen(tempPath.c_str(), "wb");
}

bool ReplaceTarget(const std::string& tempPath, const std::string& target)
{
    std::error_code error;
    std::filesystem::rename(tempPath, target, error);
    return !error;
}

// Where the new file goes: through a link to the file it names; a target that
// exists but is no regular file (a device, a pipe) is written in place.
std::string ResolveTarget(const std::string& target, bool& inPlace)
{
    std::error_code error;
    std::string resolved = target;
    if (std::filesystem::is_symlink(target, error)) {
        const auto real = std::filesystem::weakly_canonical(target, error);
        if (!error)
            resolved = real.string();
    }
    const auto status = std::filesystem::status(resolved, error);
    inPlace = !error && std::filesystem::exists(status) && !std::filesystem::is_regular_file(status);
    return resolved;
}

} // namespace

bool WriteJpegFile(const std::string& target, const std::uint8_t* pixels, int width, int height, bool colour,
                   int quality, UserPrompt& prompt)
{
    if (pixels == nullptr || width <= 0 || height <= 0)
        return false;
    std::vector<std::uint8_t> grey;
    if (!colour) {
        try {
            grey = ConvertToGrey(pixels, size_t(width) * size_t(height));
        } catch (const std::bad_alloc&) {
            prompt.ShowError("Memory error.");
            return false;
        }
    }
    bool inPlace = false;
    const std::string resolved = ResolveTarget(target, inPlace);
    std::string tempPath;
    std::FILE* file = inPlace ? std::fopen(resolved.c_str(), "wb") : OpenBeside(resolved, tempPath);
    if (file == nullptr) {
        prompt.ShowError(Format("Can't open %s\n", target.c_str()));
        return false;
    }
    const std::uint8_t* rows = colour ? pixels : grey.data();
    bool ok = Compress(file, rows, width, height, colour ? 3 : 1, quality, prompt);
    if (std::fclose(file) != 0 && ok) {
        prompt.ShowError(Format("Can't write %s\n", target.c_str()));
        ok = false;
    }
    if (inPlace)
        return ok;
    if (ok && !ReplaceTarget(tempPath, resolved)) {
        prompt.ShowError(Format("Can't open %s\n", target.c_str()));
        ok = false;
    }
    if (!ok)
        std::remove(tempPath.c_str());
    return ok;
}
