#pragma once

#include "preview/reader/RealPixTimeline.h"

#include <cstddef>
#include <string>
#include <vector>

// Hands a script's bytes to the XML parser a piece at a time, mending on the
// way what hand-written and older scripts get wrong, each kind once reported:
// - a script that is not UTF-8 and names no encoding is read as Windows-1252
//   (converted to UTF-8);
// - a comment inside a start tag (older scripts of ours wrote one into the
//   head) becomes blanks, so the attributes after it are read;
// - a bare "&" in an attribute value (a link's "?a=1&b=2") stands for itself;
// - an entity reference in an attribute value other than the five of XML and
//   character references is dropped: entities are never expanded.
// Line feeds are kept where they are, so line numbers stay those of the input.
class MarkupMender {
public:
    MarkupMender(const char* data, std::size_t size);

    // Copies up to size bytes of the mended text into buffer; 0 at the end.
    std::size_t Read(char* buffer, std::size_t size);

    const std::vector<RealPixWarning>& GetWarnings() const { return m_warnings; }

private:
    // Where the text is: between tags, in a start tag, in a quoted value,
    // in a comment, CDATA section or processing instruction (until m_end),
    // in a declaration (<!DOCTYPE ...>, whose internal subset may hold ">").
    enum class State { Text, Tag, Value, Until, Declaration };

    void Step();
    void StepText();
    void StepTag();
    void StepValue();
    void StepEntity();
    void StepUntil();
    void StepDeclaration();
    void StepTagComment();
    std::size_t PieceEnd() const;
    void CopyThrough(std::size_t end);
    void BlankThrough(std::size_t end);
    void Append(const char* text, std::size_t count);
    bool At(const char* text) const;
    void Warn(const std::string& message);

    const char* m_data;
    std::size_t m_size;
    std::size_t m_at = 0;
    int m_line = 1;
    bool m_unchanged = false;   // UTF-16 or UTF-32: passed on as it is
    bool m_windows1252 = false; // converted to UTF-8 on the way
    State m_state = State::Text;
    char m_quote = '"';               // of the value, or of a literal in a declaration (0: none)
    const char* m_end = "";           // what closes the comment, CDATA section or instruction
    int m_depth = 0;                  // of brackets in a declaration
    std::size_t m_lastCommentEnd = 0; // past the input's last "-->"; 0 when there is none
    std::string m_element;            // the start tag being read, lower case
    std::string m_attribute;          // the attribute name read last
    bool m_toldComment = false;
    bool m_toldAmpersand = false;
    std::string m_out;
    std::size_t m_outAt = 0;
    std::vector<RealPixWarning> m_warnings;
};

// Whether the bytes are well-formed UTF-8.
bool IsUtf8(const char* data, std::size_t size);
