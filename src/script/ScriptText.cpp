#include "script/ScriptText.h"

#include "base/PercentEncoding.h"

#include <algorithm>
#include <ostream>

namespace {
constexpr std::size_t kMaxIndent = 72;
constexpr std::size_t kCommentText = 68;
constexpr std::size_t kCommentWidth = 72;
} // namespace

std::string MakeIndent(int blanks)
{
    return std::string(std::min<std::size_t>(static_cast<std::size_t>(std::max(blanks, 0)), kMaxIndent), ' ');
}

std::string DropXmlForbidden(const std::string& text)
{
    std::string kept;
    kept.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x20 && c != '\t' && c != '\n' && c != '\r')
            continue;
        // U+FFFE and U+FFFF, in UTF-8 EF BF BE and EF BF BF.
        if (c == 0xEF && i + 2 < text.size() && static_cast<unsigned char>(text[i + 1]) == 0xBF &&
            (static_cast<unsigned char>(text[i + 2]) & 0xFE) == 0xBE) {
            i += 2;
            continue;
        }
        kept += text[i];
    }
    return kept;
}

std::string EscapeAttribute(const std::string& value)
{
    std::string escaped;
    escaped.reserve(value.size());
    for (const char c : DropXmlForbidden(value)) {
        switch (c) {
        case '&':
            escaped += "&amp;";
            break;
        case '<':
            escaped += "&lt;";
            break;
        case '>':
            escaped += "&gt;";
            break;
        case '"':
            escaped += "&quot;";
            break;
        default:
            escaped += c;
        }
    }
    return escaped;
}

std::string EscapeUrlAttribute(const std::string& url)
{
    return EscapeAttribute(EncodeXmlForbidden(url));
}

std::string BreakCommentDashes(std::string text)
{
    // One pass: a blank between every two neighbouring dashes is what
    // replacing "--" until none is left comes to, without its quadratic cost
    // on a long run of dashes.
    std::string broken;
    broken.reserve(text.size());
    for (const char c : text) {
        if (c == '-' && !broken.empty() && broken.back() == '-')
            broken += ' ';
        broken += c;
    }
    return broken;
}

std::string FormatComment(const std::string& ind1, const std::string& text)
{
    // Breaking only lengthens the text, so the first 68 characters of the
    // result come from the first 68 of the text: a long title costs nothing.
    std::string body = BreakCommentDashes(DropXmlForbidden(text.substr(0, kCommentText)));
    // A comment is one line: a stray line break would cut it in two.
    std::replace(body.begin(), body.end(), '\r', ' ');
    std::replace(body.begin(), body.end(), '\n', ' ');
    if (body.size() > kCommentText)
        body.resize(kCommentText);
    body.resize(kCommentWidth, ' ');
    return ind1 + "<!-- " + body + " -->\n";
}

void WriteTextWithCrLf(std::ostream& out, const std::string& text)
{
    std::string::size_type from = 0;
    for (auto at = text.find('\n'); at != std::string::npos; at = text.find('\n', from)) {
        out.write(text.data() + from, static_cast<std::streamsize>(at - from));
        out.write("\r\n", 2);
        from = at + 1;
    }
    out.write(text.data() + from, static_cast<std::streamsize>(text.size() - from));
}
