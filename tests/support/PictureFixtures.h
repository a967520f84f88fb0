#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

// Picture files the tests build themselves.

using Bytes = std::vector<std::uint8_t>;

// A Windows bitmap written field by field. The pixel rows are given as they
// stand in the file (bottom row first, padding included).
struct BmpLayout {
    int width = 1;
    int height = 1;
    int bitsPerPixel = 24;
    std::uint32_t compression = 0;
    std::uint32_t coloursUsed = 0;
    std::vector<std::uint32_t> palette;       // 0x00RRGGBB, written blue, green, red, 0
    std::optional<std::uint32_t> pixelOffset; // default: right after the palette
    Bytes gap;                                // bytes between the palette and the pixels
    Bytes rows;
    // 40, a longer Windows header (the masks at its bytes 40 to 51, the rest
    // zero), or 12 for OS/2's (16-bit sizes, palette entries of three bytes).
    std::uint32_t headerSize = 40;
    // Bit fields: red, green, blue (and alpha); after a 40-byte header they
    // follow it, before the palette.
    std::vector<std::uint32_t> masks;
};
Bytes BuildBmp(const BmpLayout& layout);

// A 24-bit bitmap of the given RGB pixels (rows top to bottom).
Bytes BuildBmp24(int width, int height, const Bytes& rgb);

// A stand-in for a picture where only its bytes on the way matter: the
// signature of the type its name's extension says (JPEG, GIF or PNG), then
// text. Publishing sends or copies only files that start so.
std::string PictureText(const std::string& name, const std::string& text);

// Files made with the format libraries.
void WriteGif(const std::filesystem::path& path, int width, int height, int frames);
void WritePng(const std::filesystem::path& path, int width, int height);
// A JPEG of a flat colour; `app1` (an Exif block) goes in right after SOI.
void WriteJpeg(const std::filesystem::path& path, int width, int height, const Bytes& app1 = {});

// An Exif APP1 payload ("Exif\0\0" and a little-endian TIFF structure) whose
// Exif IFD holds only the date taken (tag 0x9003).
Bytes ExifWithDateTaken(const std::string& text);

// A JPEG decoded by the djpeg program: width, height, components, samples.
struct DecodedImage {
    int width = 0;
    int height = 0;
    int components = 0;
    Bytes samples;
};
std::optional<DecodedImage> DecodeWithDjpeg(const std::filesystem::path& path);
