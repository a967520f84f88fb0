#include "import/WriterComments.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

namespace {

constexpr std::string_view kOpen = "<!--";
constexpr std::string_view kClose = "-->";

// Reads the text from the front of a script, never past its end.
class ScriptScanner {
public:
    explicit ScriptScanner(std::string_view text) : m_text(text) {}

    void SkipBlanks()
    {
        while (m_at < m_text.size() && std::isspace(static_cast<unsigned char>(m_text[m_at])))
            ++m_at;
    }
    bool StartsWith(std::string_view prefix) const { return m_text.substr(m_at).starts_with(prefix); }
    bool StartsWithNoCase(std::string_view prefix) const
    {
        const std::string_view rest = m_text.substr(m_at, prefix.size());
        return rest.size() == prefix.size() && std::equal(rest.begin(), rest.end(), prefix.begin(), [](char a, char b) {
                   return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
               });
    }
    void Skip(std::size_t count) { m_at = std::min(m_text.size(), m_at + count); }
    bool AtEnd() const { return m_at >= m_text.size(); }
    char Peek() const { return AtEnd() ? '\0' : m_text[m_at]; }

    // At "<!--": the comment's text without the blanks around it; the
    // scanner moves past its end.
    std::string ReadComment()
    {
        const std::size_t begin = m_at + kOpen.size();
        const std::size_t end = std::min(m_text.find(kClose, begin), m_text.size());
        m_at = std::min(m_text.size(), end + kClose.size());
        std::string_view inner = m_text.substr(begin, end - begin);
        const auto first = inner.find_first_not_of(" \t\r\n");
        if (first == std::string_view::npos)
            return {};
        const auto last = inner.find_last_not_of(" \t\r\n");
        return std::string(inner.substr(first, last - first + 1));
    }

    int LineAt() const { return 1 + static_cast<int>(std::count(m_text.begin(), m_text.begin() + m_at, '\n')); }

private:
    std::string_view m_text;
    std::size_t m_at = 0;
};

bool EndsWith(const std::string& text, std::string_view suffix)
{
    return std::string_view(text).ends_with(suffix);
}

// The comments standing before the head (and anything else) after <imfl>.
std::vector<std::string> ReadLeadingComments(ScriptScanner& scanner)
{
    std::vector<std::string> comments;
    for (;;) {
        scanner.SkipBlanks();
        if (!scanner.StartsWith(kOpen))
            return comments;
        comments.push_back(scanner.ReadComment());
    }
}

// Our writer's header: the generation line, the source line, then perhaps
// the description block.
std::string GetDescription(const std::vector<std::string>& comments)
{
    if (comments.size() < 3 || !EndsWith(comments[0], " - Generated RealPix script") ||
        !comments[1].starts_with("Source: ") || comments[2] != "Document description:")
        return {};
    std::string description;
    for (std::size_t i = 3; i < comments.size(); ++i) {
        if (i > 3)
            description += "\r\n";
        description += comments[i];
    }
    return description;
}

bool IsHeadStart(const ScriptScanner& scanner)
{
    if (!scanner.StartsWithNoCase("<head"))
        return false;
    ScriptScanner after = scanner;
    after.Skip(5);
    const char next = after.Peek();
    return next == '>' || next == '/' || std::isspace(static_cast<unsigned char>(next));
}

// At "<head": whether a report entry of ours ("Syntax warning: ",
// "Syntax error: ") follows the head's start tag, as the writer's note of
// the player size does.
bool HasReportEntryAfter(ScriptScanner& scanner)
{
    scanner.Skip(5);
    while (!scanner.AtEnd() && scanner.Peek() != '>')
        scanner.Skip(1);
    scanner.Skip(1);
    scanner.SkipBlanks();
    return scanner.StartsWith(kOpen) && scanner.ReadComment().starts_with("Syntax ");
}

// Moves to the first "<head" outside a comment; false when there is none.
bool FindHead(ScriptScanner& scanner)
{
    while (!scanner.AtEnd()) {
        if (scanner.StartsWith(kOpen))
            scanner.ReadComment();
        else if (IsHeadStart(scanner))
            return true;
        else
            scanner.Skip(1);
    }
    return false;
}

} // namespace

WriterComments ReadWriterComments(std::string_view text)
{
    WriterComments found;
    ScriptScanner scanner(text);
    scanner.SkipBlanks();
    if (scanner.StartsWith("<imfl>")) {
        scanner.Skip(6);
        found.description = GetDescription(ReadLeadingComments(scanner));
    }
    if (FindHead(scanner)) {
        found.headLine = scanner.LineAt();
        found.playerSizeUnset = HasReportEntryAfter(scanner);
    }
    return found;
}
