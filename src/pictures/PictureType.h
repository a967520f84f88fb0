#pragma once

#include <string>

// Picture type tests. A file's type is decided by its extension and its first
// bytes together; the accepted extensions do not overlap, so at most one test
// is true for a path. Missing files, folders and wrong extensions give false.

// The text after the last "." of the path, as typed; empty without a ".".
std::string GetFileExtension(const std::string& path);

bool IsJpegFile(const std::string& path); // "jpg", "jpeg", "jpe" and FF D8 FF
bool IsGifFile(const std::string& path);  // "gif" and the letters GIF
bool IsPngFile(const std::string& path);  // "png" and the 8-byte PNG signature
bool IsBmpFile(const std::string& path);  // "bmp", "dib" and the letters BM: a Windows bitmap, for conversion
