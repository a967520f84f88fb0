/*
 * Converts entry names between the UTF-8 the program keeps and the UTF-16 of the format, and
 * orders them for the directory. Both conversions accept malformed input without reporting an
 * error. The comparison works on UTF-16 units, so a UTF-8 name has to pass through the conversion
 * first.
 */
#include "internal/CompoundFileFormat.h"

namespace CompoundFileFormat {

namespace {

// Folds one unit without the C locale, so the order is the same on every system; units outside
// ASCII and Latin-1 compare as they are.
char16_t UpperUnit(char16_t unit)
{
    if (unit >= u'a' && unit <= u'z')
        return static_cast<char16_t>(unit - 0x20);
    // Latin-1 lower-case letters, except the division sign and y with diaeresis.
    if (unit >= 0xE0 && unit <= 0xFE && unit != 0xF7)
        return static_cast<char16_t>(unit - 0x20);
    return unit;
}

} // namespace

std::u16string ToUtf16(const std::string& name)
{
    std::u16string result;
    for (std::size_t i = 0; i < name.size();) {
        const auto byte = static_cast<unsigned char>(name[i]);
        char32_t code = byte;
        std::size_t length = 1;
        // Continuation bytes are masked, not checked. The length tests keep reads inside the
        // string: a final lone 0xC3 fails them and becomes the single unit 0x00C3.
        if (byte >= 0xF0 && i + 3 < name.size()) {
            code = ((byte & 0x07u) << 18) | ((name[i + 1] & 0x3Fu) << 12) | ((name[i + 2] & 0x3Fu) << 6) |
                   (name[i + 3] & 0x3Fu);
            length = 4;
        } else if (byte >= 0xE0 && i + 2 < name.size()) {
            code = ((byte & 0x0Fu) << 12) | ((name[i + 1] & 0x3Fu) << 6) | (name[i + 2] & 0x3Fu);
            length = 3;
        } else if (byte >= 0xC0 && i + 1 < name.size()) {
            code = ((byte & 0x1Fu) << 6) | (name[i + 1] & 0x3Fu);
            length = 2;
        }
        if (code >= 0x10000) {
            // U+1F600 leaves 0xF600 here, giving the pair 0xD83D 0xDE00.
            code -= 0x10000;
            result.push_back(static_cast<char16_t>(0xD800 + (code >> 10)));
            result.push_back(static_cast<char16_t>(0xDC00 + (code & 0x3FF)));
        } else {
            result.push_back(static_cast<char16_t>(code));
        }
        i += length;
    }
    return result;
}

std::string ToUtf8(const std::u16string& name)
{
    std::string result;
    for (std::size_t i = 0; i < name.size(); ++i) {
        char32_t code = name[i];
        // Only a complete pair is joined. A lone surrogate such as 0xD800 takes the three-byte
        // branch as ED A0 80, which ToUtf16 turns back into 0xD800.
        if (code >= 0xD800 && code < 0xDC00 && i + 1 < name.size() && name[i + 1] >= 0xDC00 && name[i + 1] < 0xE000) {
            code = 0x10000 + ((code - 0xD800) << 10) + (name[i + 1] - 0xDC00);
            ++i;
        }
        if (code < 0x80) {
            result.push_back(static_cast<char>(code));
        } else if (code < 0x800) {
            result.push_back(static_cast<char>(0xC0 | (code >> 6)));
            result.push_back(static_cast<char>(0x80 | (code & 0x3F)));
        } else if (code < 0x10000) {
            result.push_back(static_cast<char>(0xE0 | (code >> 12)));
            result.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
            result.push_back(static_cast<char>(0x80 | (code & 0x3F)));
        } else {
            result.push_back(static_cast<char>(0xF0 | (code >> 18)));
            result.push_back(static_cast<char>(0x80 | ((code >> 12) & 0x3F)));
            result.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
            result.push_back(static_cast<char>(0x80 | (code & 0x3F)));
        }
    }
    return result;
}

int CompareNames(const std::u16string& a, const std::u16string& b)
{
    // Length decides before any letter: "Z" sorts before "aa".
    if (a.size() != b.size())
        return a.size() < b.size() ? -1 : 1;
    for (std::size_t i = 0; i < a.size(); ++i) {
        // Folding both sides makes names that differ only in case compare equal, so "Data" and
        // "DATA" give 0.
        const char16_t left = UpperUnit(a[i]);
        const char16_t right = UpperUnit(b[i]);
        if (left != right)
            return left < right ? -1 : 1;
    }
    return 0;
}

} // namespace CompoundFileFormat
