/*
 * Turns a RecoveryInfo into a few lines of text and back. ParseRecoveryInfo checks the size and
 * the header, cuts the text into lines and hands each to ParseLine, which unescapes or parses the
 * value by its key; one Seen goes along through all the lines to catch repeated and missing ones.
 * Text out of form throws RecoveryInfoError, so the caller gets a whole record or none.
 */
#include "base/RecoveryInfo.h"

#include "base/Format.h"
#include "base/LineEscape.h"

#include <charconv>
#include <vector>

namespace {

std::string Unescape(std::string_view text, int line)
{
    std::string plain;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\') {
            plain += text[i];
            continue;
        }
        // Steps onto the character after the backslash; the size test stands first, so a backslash
        // at the very end is caught before text[i] is read. The four characters a, \, n, b come
        // out as a, a line end and b.
        if (++i == text.size() || (text[i] != '\\' && text[i] != 'n'))
            throw RecoveryInfoError(Format("line %d: a backslash stands before no \\\\ or n", line));
        plain += text[i] == 'n' ? '\n' : '\\';
    }
    return plain;
}

template <typename Number> Number ParseNumber(std::string_view text, int line)
{
    Number value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops without an error at the first character that fits no number: "12x" gives 12
    // with end at the x, so end must also have reached the end of the text. Overflow shows in
    // error.
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        throw RecoveryInfoError(Format("line %d: \"%.40s\" is no number", line, std::string(text).c_str()));
    return value;
}

std::vector<std::string_view> SplitWords(std::string_view text)
{
    std::vector<std::string_view> words;
    // The cap bounds the work on a long line, yet lies above the five words ParseStamp takes, so a
    // line with too many is still refused. Two spaces in a row give an empty word, which
    // ParseNumber refuses; a single trailing space adds none.
    while (!text.empty() && words.size() < 8) {
        const std::size_t space = text.find(' ');
        words.push_back(text.substr(0, space));
        text = space == std::string_view::npos ? std::string_view() : text.substr(space + 1);
    }
    return words;
}

FileStamp ParseStamp(std::string_view text, int line)
{
    const std::vector<std::string_view> words = SplitWords(text);
    FileStamp stamp;
    if (words.size() == 1 && words[0] == "0")
        return stamp;
    if (words.size() != 5 || words[0] != "1")
        throw RecoveryInfoError(Format("line %d: the disk line holds 0, or 1 and four numbers", line));
    stamp.exists = true;
    stamp.device = ParseNumber<std::uint64_t>(words[1], line);
    stamp.inode = ParseNumber<std::uint64_t>(words[2], line);
    stamp.size = ParseNumber<std::int64_t>(words[3], line);
    stamp.modifiedNs = ParseNumber<std::int64_t>(words[4], line);
    return stamp;
}

struct Seen {
    bool path = false;
    bool title = false;
    bool written = false;
    bool disk = false;
};

// Refuses a repeated key, so a later line cannot silently replace the value of an earlier one.
void TakeOnce(bool& seen, std::string_view key, int line)
{
    if (seen)
        throw RecoveryInfoError(Format("line %d: a second %s line", line, std::string(key).c_str()));
    seen = true;
}

void ParseLine(std::string_view key, std::string_view value, int line, RecoveryInfo& info, Seen& seen)
{
    if (key == "path") {
        TakeOnce(seen.path, key, line);
        info.documentPath = Unescape(value, line);
        if (info.documentPath.empty())
            throw RecoveryInfoError(Format("line %d: an empty path", line));
    } else if (key == "title") {
        TakeOnce(seen.title, key, line);
        info.title = Unescape(value, line);
    } else if (key == "written") {
        TakeOnce(seen.written, key, line);
        info.writtenAt = ParseNumber<std::int64_t>(value, line);
    } else if (key == "disk") {
        TakeOnce(seen.disk, key, line);
        info.disk = ParseStamp(value, line);
    } else {
        throw RecoveryInfoError(Format("line %d: an unknown line \"%.40s\"", line, std::string(key).c_str()));
    }
}

} // namespace

std::string FormatRecoveryInfo(const RecoveryInfo& info)
{
    std::string text = std::string(kRecoveryInfoHeader) + "\n";
    // A document without a path gets no path line, since ParseLine refuses an empty path.
    if (!info.documentPath.empty())
        text += "path " + EscapeLine(info.documentPath) + "\n";
    text += "title " + EscapeLine(info.title) + "\n";
    text += "written " + std::to_string(info.writtenAt) + "\n";
    // The casts give the arguments the exact types the format names, whatever the fixed-width
    // types are on the platform.
    if (info.disk.exists)
        text += Format("disk 1 %llu %llu %lld %lld\n", static_cast<unsigned long long>(info.disk.device),
                       static_cast<unsigned long long>(info.disk.inode), static_cast<long long>(info.disk.size),
                       static_cast<long long>(info.disk.modifiedNs));
    else
        text += "disk 0\n";
    return text;
}

RecoveryInfo ParseRecoveryInfo(std::string_view text)
{
    if (text.size() > kMaxRecoveryInfoSize)
        throw RecoveryInfoError(Format("more than %zu bytes", kMaxRecoveryInfoSize));
    RecoveryInfo info;
    Seen seen;
    int line = 0;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        // The last line needs its line end too: "written 1234" cut to "written 12" would otherwise
        // pass as a valid number. The count is raised further down, hence line + 1.
        if (end == std::string_view::npos)
            throw RecoveryInfoError(Format("line %d is cut short", line + 1));
        const std::string_view current = text.substr(0, end);
        text.remove_prefix(end + 1);
        if (++line == 1) {
            if (current != kRecoveryInfoHeader)
                throw RecoveryInfoError("the first line is not \"" + std::string(kRecoveryInfoHeader) + "\"");
            continue;
        }
        // Only the first space divides key from value, so "title My talk" keeps "My talk" whole,
        // and "title " is an accepted empty title.
        const std::size_t space = current.find(' ');
        if (space == std::string_view::npos)
            throw RecoveryInfoError(Format("line %d holds no value", line));
        ParseLine(current.substr(0, space), current.substr(space + 1), line, info, seen);
    }
    if (line == 0)
        throw RecoveryInfoError("the file is empty");
    // The path is not asked for, as FormatRecoveryInfo leaves it out when it is empty.
    if (!seen.title || !seen.written || !seen.disk)
        throw RecoveryInfoError("the title, written or disk line is missing");
    return info;
}
