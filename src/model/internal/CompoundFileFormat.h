#pragma once

#include <cstdint>
#include <string>

// Constants and name rules of the Compound File Binary format, shared by the
// reader and the writer.
namespace CompoundFileFormat {

constexpr std::uint8_t kSignature[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
constexpr std::size_t kHeaderSize = 512;
constexpr std::size_t kHeaderDifatCount = 109;
constexpr std::size_t kDirectoryEntrySize = 128;
constexpr std::size_t kMiniSectorSize = 64;
constexpr std::uint32_t kMiniStreamCutoff = 4096;
constexpr std::size_t kMaxNameUnits = 31; // 32 UTF-16 units with the terminator

constexpr std::uint32_t kMaxRegularSector = 0xFFFFFFFA;
constexpr std::uint32_t kDifatSector = 0xFFFFFFFC;
constexpr std::uint32_t kFatSector = 0xFFFFFFFD;
constexpr std::uint32_t kEndOfChain = 0xFFFFFFFE;
constexpr std::uint32_t kFreeSector = 0xFFFFFFFF;
constexpr std::uint32_t kNoStream = 0xFFFFFFFF;

enum EntryType : std::uint8_t { Unallocated = 0, Storage = 1, Stream = 2, Root = 5 };
enum EntryColor : std::uint8_t { Red = 0, Black = 1 };

// Entry names are UTF-16; the program keeps them as UTF-8 (in practice ASCII
// plus control characters such as the 5 of the property-set streams).
std::u16string ToUtf16(const std::string& name);
std::string ToUtf8(const std::u16string& name);

// The directory's sibling order: shorter names first, then unit by unit
// after upper-casing. Negative, zero or positive like strcmp.
int CompareNames(const std::u16string& a, const std::u16string& b);

} // namespace CompoundFileFormat
