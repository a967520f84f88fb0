/*
 * Turns bytes that a URL or an XML attribute cannot carry into %XX and turns %XX back into bytes.
 * Text is handled byte by byte, so a two-byte UTF-8 letter becomes two escapes. Paths are cut at
 * their slashes and each segment goes through the general encoder with a fixed keep list, while
 * the XML form scans on its own because it has to look three bytes ahead.
 */
#include "base/PercentEncoding.h"

#include <cstring>

namespace {

int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    // Lies outside 0 to 15, so callers can test for a digit with >= 0.
    return -1;
}

void AppendPercent(std::string& out, unsigned char byte)
{
    static const char* const kHex = "0123456789ABCDEF";
    out += '%';
    // High four bits first: 0x2F gives "2" and then "F". The byte must be unsigned, since a
    // negative char would index before the table.
    out += kHex[byte >> 4];
    out += kHex[byte & 15];
}

// U+FFFE or U+FFFF in UTF-8 (EF BF BE, EF BF BF) starts at text[i].
bool IsNonCharacterAt(const std::string& text, std::size_t i)
{
    return i + 2 < text.size() && static_cast<unsigned char>(text[i]) == 0xEF &&
           static_cast<unsigned char>(text[i + 1]) == 0xBF && (static_cast<unsigned char>(text[i + 2]) & 0xFE) == 0xBE;
}

} // namespace

std::string PercentEncode(const std::string& text, const char* keep)
{
    std::string escaped;
    escaped.reserve(text.size());
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        const bool alnum = (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') || (byte >= '0' && byte <= '9');
        // strchr also finds the terminator of keep, so without the zero test a NUL byte would pass
        // as a kept character.
        if (alnum || (byte != 0 && std::strchr(keep, c) != nullptr))
            escaped += c;
        else
            AppendPercent(escaped, byte);
    }
    return escaped;
}

std::string EncodeXmlForbidden(const std::string& text, const char* also)
{
    std::string escaped;
    escaped.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        // Tested before the single bytes, because all three bytes of the sequence are above 0x1F
        // and would otherwise be copied as they are.
        if (IsNonCharacterAt(text, i)) {
            for (std::size_t k = 0; k < 3; ++k)
                AppendPercent(escaped, static_cast<unsigned char>(text[i + k]));
            i += 2;
        } else if (byte < 0x20 || std::strchr(also, text[i]) != nullptr) {
            AppendPercent(escaped, byte);
        } else {
            // A "%" comes through here unless also names it, so a URL that is already encoded is
            // not encoded twice: "a%20b" stays "a%20b".
            escaped += text[i];
        }
    }
    return escaped;
}

std::string EncodePathSegment(const std::string& name)
{
    return PercentEncode(name, "-._~!$&'()*+,;=:@");
}

std::string EncodePath(const std::string& path)
{
    std::string encoded;
    std::size_t start = 0;
    while (true) {
        const auto slash = path.find('/', start);
        // After the last slash the count is larger than what is left, and substr cuts it to the
        // rest. "a//b" gives "a", "" and "b", which keeps the double slash.
        encoded += EncodePathSegment(path.substr(start, slash - start));
        if (slash == std::string::npos)
            return encoded;
        encoded += '/';
        start = slash + 1;
    }
}

std::string PercentDecode(const std::string& text)
{
    std::string decoded;
    decoded.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // The length test guards both look-ahead reads: in "%41" i + 2 is 2 and the size 3, while
        // "%4" fails the test and is copied.
        if (text[i] == '%' && i + 2 < text.size() && HexValue(text[i + 1]) >= 0 && HexValue(text[i + 2]) >= 0) {
            decoded += static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2]));
            i += 2;
        } else {
            decoded += text[i];
        }
    }
    return decoded;
}
