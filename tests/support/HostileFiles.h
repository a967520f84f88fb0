#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Small files a hostile sender would make, each asking for far more memory
// than it holds. The tests, the fixture tool and the memory benchmark share
// them.
namespace HostileFiles {

// A document whose summary section's property table has `entries` entries,
// every one pointing at one dictionary of `names` names.
std::vector<std::uint8_t> RepeatedDictionary(int entries, int names);
// A document whose summary section points `entries` properties at one text
// of `textBytes` bytes; the property set lists that section `sections` times.
std::vector<std::uint8_t> SharedText(int entries, int textBytes, int sections = 1);
// A document of one record and `references` two-byte references to it.
std::vector<std::uint8_t> RecordReferences(int references);
// A PNG of 10 x 7 pixels whose next chunk (of `chunkType`) claims 2 GB.
std::vector<std::uint8_t> PngWithHugeChunk(const std::string& chunkType);
// A 24-bit bitmap header claiming width x height pixels, with `pixelBytes` bytes of rows.
std::vector<std::uint8_t> BitmapHeaderOnly(std::int32_t width, std::int32_t height, int pixelBytes);

// Reads the whole file at path (empty when it cannot).
std::vector<std::uint8_t> ReadFile(const std::string& path);
// Writes bytes to path; false when that fails.
bool WriteFile(const std::string& path, const std::vector<std::uint8_t>& bytes);

} // namespace HostileFiles
