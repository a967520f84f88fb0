// Colour text comes from the clipboard. Whatever it holds, the parser gives a
// 24-bit colour or the no-colour marker, and the name lookup a table index.
#include "model/Color.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    const ColorValue value = ParseColorText(text);
    if (value != kNoColor && (value < 0 || value > 0xFFFFFF))
        __builtin_trap();
    const int index = FindColorName(text);
    if (index < 0 || index > kPaletteColorCount || IsColorName(text) != (index < kPaletteColorCount))
        __builtin_trap();
    if (value != kNoColor && FormatColorText(value).size() != 7)
        __builtin_trap();
    return 0;
}
