/*
 * Percent-encodes one URL path segment byte by byte.
 */
#include "internal/PercentEncoding.h"

#include <cstring>

std::string PercentEncodeSegment(const std::string& name, const char* keep)
{
    static const char* const kHex = "0123456789ABCDEF";
    std::string escaped;
    for (const char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        const bool alnum = (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') || (byte >= '0' && byte <= '9');
        // strchr also finds the string's closing zero, so a zero byte is tested apart and becomes
        // %00.
        if (alnum || (byte != 0 && std::strchr(keep, c) != nullptr)) {
            escaped += c;
        } else {
            escaped += '%';
            // High half first: a space, 0x20, gives %20.
            escaped += kHex[byte >> 4];
            escaped += kHex[byte & 15];
        }
    }
    return escaped;
}
