/*
 * Escapes in one pass over the input, so a backslash it has added is never escaped again.
 */
#include "base/LineEscape.h"

std::string EscapeLine(std::string_view text)
{
    std::string escaped;
    escaped.reserve(text.size());
    for (const char c : text) {
        if (c == '\\')
            escaped += "\\\\";
        else if (c == '\n')
            escaped += "\\n";
        else
            escaped += c;
    }
    return escaped;
}
