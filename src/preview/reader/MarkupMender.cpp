/*
 * Mends a script on demand: Read runs Step until enough text waits in m_out or the input ends. A
 * step starts at m_at and, by m_state, copies, blanks, replaces or drops one construct or a piece
 * of it, then sets the state for the next step. What must outlast a step, such as the open quote
 * or the bracket depth, is kept in members, so a construct may span several reads. Warnings are
 * added along the way, so their list is complete only when the whole input has been read.
 */
#include "preview/reader/MarkupMender.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string_view>

namespace {

// What Windows-1252 puts at 0x80..0x9F; the rest of its upper half is Latin-1.
constexpr char16_t kWindows1252High[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                           0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                           0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                           0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Takes a single UTF-16 unit and writes at most three bytes, which is enough here because the
// callers' codes are never surrogates: 0x20AC goes out as E2 82 AC.
void AppendUtf8(std::string& out, char16_t code)
{
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

bool IsNameChar(unsigned char c)
{
    // Bytes from 0x80 up count as part of a name, so letters outside ASCII pass without being
    // decoded. The parameter is unsigned because isalnum is undefined for a negative char.
    return std::isalnum(c) || c == '_' || c == ':' || c == '-' || c == '.' || c >= 0x80;
}

bool IsNameStart(unsigned char c)
{
    return std::isalpha(c) || c == '_' || c == ':' || c >= 0x80;
}

// A UTF-8 byte order mark, or an XML declaration that names an encoding.
bool NamesEncoding(std::string_view text)
{
    if (text.substr(0, 3) == "\xEF\xBB\xBF")
        return true;
    if (text.substr(0, 5) != "<?xml")
        return false;
    // The declaration must close within the first 1024 bytes to count; otherwise the script is
    // taken to name no encoding, and its bytes decide.
    const std::size_t end = text.substr(0, 1024).find("?>");
    return end != std::string_view::npos && text.substr(0, end).find("encoding") != std::string_view::npos;
}

// UTF-16 and UTF-32 (a byte order mark, or a zero byte among the first four)
// are left to the parser unmended.
bool IsWideText(std::string_view text)
{
    // Without a mark, a leading "<" is 3C 00 or 00 3C in UTF-16, so the zero byte gives it away.
    const std::string_view start = text.substr(0, 4);
    return start.substr(0, 2) == "\xFE\xFF" || start.substr(0, 2) == "\xFF\xFE" ||
           start.find('\0') != std::string_view::npos;
}

std::string ToLower(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

} // namespace

// Reads each sequence by its first byte, which tells how many bytes follow and holds the code's
// top bits. Empty input is well-formed.
bool IsUtf8(const char* data, std::size_t size)
{
    const auto* bytes = reinterpret_cast<const unsigned char*>(data);
    std::size_t i = 0;
    while (i < size) {
        const unsigned char c = bytes[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        int more = 0;
        unsigned long code = 0;
        // C0 and C1 could start only overlong forms, so the range begins at C2 and two-byte codes
        // need no check for them further down.
        if (c >= 0xC2 && c <= 0xDF) {
            more = 1, code = c & 0x1F;
        } else if (c >= 0xE0 && c <= 0xEF) {
            more = 2, code = c & 0x0F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            more = 3, code = c & 0x07;
        } else {
            return false;
        }
        // The sequence takes more + 1 bytes. E2 82 at the very end leaves 2 where 3 are needed, so
        // a character cut off there makes the text not UTF-8.
        if (size - i <= static_cast<std::size_t>(more))
            return false;
        for (int k = 1; k <= more; ++k) {
            if ((bytes[i + k] & 0xC0) != 0x80)
                return false;
            code = (code << 6) | (bytes[i + k] & 0x3F);
        }
        // No overlong forms, no surrogates, nothing past U+10FFFF.
        if ((more == 2 && code < 0x800) || (more == 3 && (code < 0x10000 || code > 0x10FFFF)) ||
            (code >= 0xD800 && code <= 0xDFFF))
            return false;
        i += static_cast<std::size_t>(more) + 1;
    }
    return true;
}

// Keeps the pointer, not a copy: the bytes must stay valid until the last Read.
MarkupMender::MarkupMender(const char* data, std::size_t size) : m_data(data), m_size(size)
{
    const std::string_view text(data, size);
    m_unchanged = IsWideText(text);
    // Found once here, so that StepTagComment can tell an unclosed comment without searching the
    // rest of the input each time.
    const std::size_t last = text.rfind("-->");
    m_lastCommentEnd = last == std::string_view::npos ? 0 : last + 3;
    // A named encoding is left to the parser even when the bytes are not UTF-8; converting them
    // here would make the declaration untrue.
    if (!m_unchanged && !NamesEncoding(text) && !IsUtf8(data, size)) {
        m_windows1252 = true;
        m_warnings.push_back({0, "the script is not UTF-8 and names no encoding; it is read as Windows-1252"});
    }
}

std::size_t MarkupMender::Read(char* buffer, std::size_t size)
{
    // A step may add nothing (a dropped entity, a mere change of state) or more than was asked
    // for. Hence the loop, and m_outAt, which marks where the next Read goes on.
    while (m_out.size() - m_outAt < size && m_at < m_size)
        Step();
    const std::size_t count = std::min(size, m_out.size() - m_outAt);
    std::memcpy(buffer, m_out.data() + m_outAt, count);
    m_outAt += count;
    if (m_outAt == m_out.size()) {
        m_out.clear();
        m_outAt = 0;
    }
    return count;
}

void MarkupMender::Step()
{
    if (m_unchanged) {
        CopyThrough(PieceEnd());
        return;
    }
    switch (m_state) {
    case State::Text:
        StepText();
        return;
    case State::Tag:
        StepTag();
        return;
    case State::Value:
        StepValue();
        return;
    case State::Until:
        StepUntil();
        return;
    case State::Declaration:
        StepDeclaration();
        return;
    }
}

bool MarkupMender::At(const char* text) const
{
    // m_at never passes m_size, so the subtraction cannot wrap, and the length is checked before
    // any byte is compared.
    const std::size_t length = std::strlen(text);
    return m_size - m_at >= length && std::memcmp(m_data + m_at, text, length) == 0;
}

void MarkupMender::Append(const char* text, std::size_t count)
{
    // Lines are counted in the input's bytes. Code that moves m_at without Append must count line
    // feeds itself, as BlankThrough does, or skip only text that has none, as StepEntity does.
    m_line += static_cast<int>(std::count(text, text + count, '\n'));
    if (!m_windows1252) {
        m_out.append(text, count);
        return;
    }
    for (std::size_t i = 0; i < count; ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        // ASCII stays one byte; a higher one becomes two or three. 0xE9 is U+00E9 and goes out as
        // C3 A9.
        if (c < 0x80)
            m_out += static_cast<char>(c);
        else
            AppendUtf8(m_out, c < 0xA0 ? kWindows1252High[c - 0x80] : char16_t(c));
    }
}

void MarkupMender::CopyThrough(std::size_t end)
{
    end = std::min(end, m_size);
    Append(m_data + m_at, end - m_at);
    m_at = end;
}

// Long runs go on in pieces, so the mended text held stays small.
std::size_t MarkupMender::PieceEnd() const
{
    return m_at + std::min<std::size_t>(m_size - m_at, 64 * 1024);
}

// Blanks in place of the bytes, line feeds kept.
void MarkupMender::BlankThrough(std::size_t end)
{
    for (; m_at < end; ++m_at) {
        if (m_data[m_at] == '\n') {
            m_out += '\n';
            ++m_line;
        } else {
            m_out += ' ';
        }
    }
}

void MarkupMender::Warn(const std::string& message)
{
    // The line is the one reached so far, so a caller warns before it moves past the construct in
    // question.
    m_warnings.push_back({m_line, message});
}

void MarkupMender::StepText()
{
    if (m_data[m_at] != '<') {
        const std::size_t piece = PieceEnd() - m_at;
        const void* next = std::memchr(m_data + m_at, '<', piece);
        CopyThrough(next ? static_cast<std::size_t>(static_cast<const char*>(next) - m_data) : m_at + piece);
        return;
    }
    struct Opening {
        const char* start;
        const char* end;
    };
    // These are tried before the plain "<!" below, which "<!--" and "<![CDATA[" also begin with.
    // The opening is copied first so that its own dashes cannot serve as part of the closing
    // "-->".
    for (const Opening& opening : {Opening{"<!--", "-->"}, Opening{"<![CDATA[", "]]>"}, Opening{"<?", "?>"}}) {
        if (At(opening.start)) {
            CopyThrough(m_at + std::strlen(opening.start));
            m_end = opening.end;
            m_state = State::Until;
            return;
        }
    }
    if (At("<!")) {
        CopyThrough(m_at + 2);
        m_depth = 0;
        m_quote = 0;
        m_state = State::Declaration;
    } else if (m_at + 1 < m_size && IsNameStart(static_cast<unsigned char>(m_data[m_at + 1]))) {
        std::size_t end = m_at + 1;
        // The limit bounds the name kept for warnings. The rest of a longer name is not lost:
        // StepTag goes on from there and copies it.
        while (end < m_size && end - m_at < 256 && IsNameChar(static_cast<unsigned char>(m_data[end])))
            ++end;
        m_element = ToLower(std::string(m_data + m_at + 1, end - m_at - 1));
        m_attribute.clear();
        CopyThrough(end);
        m_state = State::Tag;
    } else {
        // An end tag comes here too: it has no attribute values to mend, so the rest of it is
        // copied as text.
        CopyThrough(m_at + 1);
    }
}

// Copies a piece at a time up to m_end and it too; an end split between two
// pieces is found in the second, which starts that far back.
void MarkupMender::StepUntil()
{
    const std::size_t length = std::strlen(m_end);
    const std::string_view piece(m_data + m_at, PieceEnd() - m_at);
    const std::size_t found = piece.find(m_end);
    if (found != std::string_view::npos) {
        CopyThrough(m_at + found + length);
        // At the end of the input everything is copied: holding bytes back there would leave Read
        // looping with no progress.
        m_state = State::Text;
    } else if (m_at + piece.size() == m_size || piece.size() < length) {
        CopyThrough(m_at + piece.size());
    } else {
        // With "-->" the last two bytes stay for the next step, in case they begin the closing
        // mark.
        CopyThrough(m_at + piece.size() - (length - 1));
    }
}

void MarkupMender::StepDeclaration()
{
    const std::size_t end = PieceEnd();
    std::size_t at = m_at;
    // Only a ">" outside quotes and brackets ends the declaration. In <!DOCTYPE a [<!ENTITY b
    // ">">]> the first is quoted, the second stands at depth 1, and the third, after "]", closes
    // it.
    for (; at < end; ++at) {
        const char c = m_data[at];
        if (m_quote) {
            m_quote = c == m_quote ? 0 : m_quote;
        } else if (c == '"' || c == '\'') {
            m_quote = c;
        } else if (c == '[') {
            ++m_depth;
        } else if (c == ']') {
            --m_depth;
        } else if (c == '>' && m_depth <= 0) {
            CopyThrough(at + 1);
            m_state = State::Text;
            return;
        }
    }
    CopyThrough(at);
}

void MarkupMender::StepTag()
{
    const char c = m_data[m_at];
    if (c == '"' || c == '\'') {
        // Remembers which quote opened the value; the other kind is plain text inside it.
        m_quote = c;
        m_state = State::Value;
        CopyThrough(m_at + 1);
    } else if (At("<!--")) {
        StepTagComment();
    } else if (c == '<') {
        // The tag was never closed; what follows is read as new markup.
        m_state = State::Text;
    } else if (c == '>') {
        m_state = State::Text;
        CopyThrough(m_at + 1);
    } else if (IsNameStart(static_cast<unsigned char>(c))) {
        std::size_t end = m_at;
        while (end < m_size && end - m_at < 256 && IsNameChar(static_cast<unsigned char>(m_data[end])))
            ++end;
        m_attribute = ToLower(std::string(m_data + m_at, end - m_at));
        CopyThrough(end);
    } else {
        CopyThrough(m_at + 1);
    }
}

// A comment inside a start tag becomes blanks when it is closed; one that is
// never closed is left to the parser as it stands.
void MarkupMender::StepTagComment()
{
    // The shortest comment, "<!---->", has 7 bytes. If the last "-->" ends before m_at + 7, this
    // comment is never closed, and StepText takes it up from the same place. Otherwise the search
    // below is sure to succeed.
    if (m_at + 7 > m_lastCommentEnd) {
        m_state = State::Text;
        return;
    }
    const std::size_t end = std::string_view(m_data, m_size).find("-->", m_at + 4);
    if (!m_toldComment) {
        m_toldComment = true;
        Warn("<" + m_element + ">: a comment inside the start tag; the attributes after it are read");
    }
    BlankThrough(end + 3);
}

void MarkupMender::StepValue()
{
    const char c = m_data[m_at];
    if (c == m_quote) {
        m_state = State::Tag;
        CopyThrough(m_at + 1);
        return;
    }
    if (c == '&') {
        StepEntity();
        return;
    }
    const std::size_t pieceEnd = PieceEnd();
    std::size_t end = m_at + 1;
    // Neither "<" nor ">" ends a value, so a ">" in quotes does not close the tag. The scan starts
    // one byte on because the first is already known to be plain.
    while (end < pieceEnd && m_data[end] != m_quote && m_data[end] != '&')
        ++end;
    CopyThrough(end);
}

// Looks ahead from the "&" without moving m_at, then decides: a bare "&" is escaped, a named
// entity outside XML's five is dropped, and other references are copied whole.
void MarkupMender::StepEntity()
{
    std::size_t end = m_at + 1;
    bool reference = false;
    bool named = false;
    if (end < m_size && m_data[end] == '#') {
        ++end;
        const bool hex = end < m_size && (m_data[end] == 'x' || m_data[end] == 'X');
        end += hex ? 1 : 0;
        const std::size_t digits = end;
        while (end < m_size && (hex ? std::isxdigit(static_cast<unsigned char>(m_data[end]))
                                    : std::isdigit(static_cast<unsigned char>(m_data[end]))))
            ++end;
        // At least one digit and the semicolon are required: "&#x26;" is a reference, while "&#x;"
        // and "&#38" are bare ampersands.
        reference = end > digits && end < m_size && m_data[end] == ';';
    } else if (end < m_size && IsNameStart(static_cast<unsigned char>(m_data[end]))) {
        // At most 63 bytes of name are read; with a longer one the "&" counts as bare.
        while (end < m_size && end - m_at < 64 && IsNameChar(static_cast<unsigned char>(m_data[end])))
            ++end;
        reference = named = end < m_size && m_data[end] == ';';
    }
    if (!reference) {
        if (!m_toldAmpersand) {
            m_toldAmpersand = true;
            Warn("<" + m_element + ">: a bare \"&\" in attribute '" + m_attribute + "' is read as itself");
        }
        // Only the "&" is replaced. In "?a=1&b=2" the name b ends at "=", so "&amp;" is written
        // and "b=2" goes on as ordinary value text.
        m_out += "&amp;";
        ++m_at;
        return;
    }
    const std::string name(m_data + m_at + 1, end - m_at - 1);
    // The comparison heeds case, as XML does: "&amp;" passes, "&AMP;" is dropped.
    if (named && name != "amp" && name != "lt" && name != "gt" && name != "quot" && name != "apos") {
        // This kind is reported at each occurrence, so the count is capped; past the cap the
        // reference is still dropped, silently.
        if (m_warnings.size() < 1000)
            Warn("<" + m_element + ">: entity reference in attribute '" + m_attribute + "' ignored");
        m_at = end + 1;
        return;
    }
    CopyThrough(end + 1);
}
