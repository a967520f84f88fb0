/*
 * Tells a picture's type by three tests, cheapest first: the path's status, its extension in lower
 * case, then the first bytes of the file. The public Is... functions differ only in the extensions
 * and signature they hand to IsTypeFile, which runs the tests and stops at the first that fails.
 * Nothing is kept between calls, so each one looks at the file afresh.
 */
#include "pictures/PictureType.h"

#include "base/WholeFile.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <initializer_list>

namespace {

std::string LowerExtension(const std::string& path)
{
    std::string extension = GetFileExtension(path);
    // The lambda takes an unsigned char because tolower is undefined for negative values, which a
    // plain char above 127 may have.
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension;
}

// An entry that is not a folder and whose status can be read; StartsWith
// then refuses anything that is no regular file.
bool IsReadableEntry(const std::string& path)
{
    std::error_code error;
    const auto status = std::filesystem::status(path, error);
    return !error && std::filesystem::exists(status) && !std::filesystem::is_directory(status);
}

// Reads `count` bytes from the start of the file and compares the first
// `compared` of them with the signature. Never reads more than 8 bytes.
bool StartsWith(const std::string& path, const unsigned char* signature, size_t compared, size_t count)
{
    unsigned char head[8] = {};
    FileHandle file;
    if (!OpenRegularFile(path, file))
        return false;
    // A file shorter than `count` can still match: with 3 bytes compared and 4 asked for, a file
    // of exactly 3 bytes passes. `count` must not exceed the 8 bytes of `head`.
    const size_t got = std::fread(head, 1, count, file.get());
    return got >= compared && std::memcmp(head, signature, compared) == 0;
}

bool IsTypeFile(const std::string& path, std::initializer_list<const char*> extensions, const unsigned char* signature,
                size_t compared, size_t count)
{
    if (!IsReadableEntry(path))
        return false;
    const std::string extension = LowerExtension(path);
    const bool accepted = std::any_of(extensions.begin(), extensions.end(),
                                      [&](const char* candidate) { return extension == candidate; });
    return accepted && StartsWith(path, signature, compared, count);
}

} // namespace

std::string GetFileExtension(const std::string& path)
{
    // Folder names are not set apart: "a.b/c" gives "b/c", which equals none of the accepted
    // extensions.
    const size_t dot = path.rfind('.');
    return dot == std::string::npos ? std::string() : path.substr(dot + 1);
}

bool IsJpegFile(const std::string& path)
{
    static const unsigned char signature[] = {0xFF, 0xD8, 0xFF};
    return IsTypeFile(path, {"jpg", "jpeg", "jpe"}, signature, 3, 4);
}

bool IsGifFile(const std::string& path)
{
    static const unsigned char signature[] = {'G', 'I', 'F'};
    return IsTypeFile(path, {"gif"}, signature, 3, 4);
}

bool IsPngFile(const std::string& path)
{
    static const unsigned char signature[] = {0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A};
    return IsTypeFile(path, {"png"}, signature, 8, 8);
}

bool IsBmpFile(const std::string& path)
{
    static const unsigned char signature[] = {'B', 'M'};
    return IsTypeFile(path, {"bmp", "dib"}, signature, 2, 2);
}
