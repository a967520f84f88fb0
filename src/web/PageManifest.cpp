/*
 * Turns a page's file list into text and back. ToText writes the mark line, then one escaped name
 * a line; Read loads the list from a folder and hands its text to Parse, which checks the mark,
 * unescapes each whole line and keeps the names IsPageName accepts. Add makes no such check, so a
 * name added directly goes in as given.
 */
#include "web/PageManifest.h"

#include "base/LineEscape.h"
#include "base/WholeFile.h"

namespace {

constexpr const char* kMark = "Slidewright web page files";
// Far above what a page of thousands of pictures lists.
constexpr std::size_t kMaxSize = 16u << 20;

bool IsPlainName(const std::string& name)
{
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
           name.find('\0') == std::string::npos;
}

std::string Unescape(const std::string& text)
{
    std::string name;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // The pair is taken in one step, so an escaped backslash followed by n stays those two
        // characters and is not read as a line break. A lone backslash at the end is kept.
        if (text[i] == '\\' && i + 1 < text.size()) {
            ++i;
            name += text[i] == 'n' ? '\n' : text[i];
        } else {
            name += text[i];
        }
    }
    return name;
}

} // namespace

void PageManifest::Add(const std::string& name)
{
    // The set decides, so a repeated name keeps its first place in the order.
    if (m_known.insert(name).second)
        m_names.push_back(name);
}

bool PageManifest::Has(const std::string& name) const
{
    return m_known.count(name) != 0;
}

PageManifest PageManifest::Join(const PageManifest& first, const PageManifest& second)
{
    PageManifest joined = first;
    for (const std::string& name : second.m_names)
        joined.Add(name);
    return joined;
}

std::string PageManifest::ToText() const
{
    std::string text = std::string(kMark) + "\n";
    for (const std::string& name : m_names)
        text += EscapeLine(name) + "\n";
    return text;
}

bool PageManifest::Read(const std::filesystem::path& folder, PageManifest& manifest)
{
    // Emptied first, so a failed read leaves no names from earlier use.
    manifest = PageManifest();
    std::vector<std::uint8_t> bytes;
    if (!ReadWholeFile((folder / kFileName).string(), kMaxSize, bytes))
        return false;
    return Parse(std::string(bytes.begin(), bytes.end()), manifest);
}

bool PageManifest::Parse(const std::string& text, PageManifest& manifest)
{
    manifest = PageManifest();
    const std::string mark = std::string(kMark) + "\n";
    // A text shorter than the mark fails too; the mark line alone is a valid list of no names.
    if (text.compare(0, mark.size(), mark) != 0)
        return false;
    std::size_t start = mark.size();
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos)
            break; // a line cut short is no name
        const std::string name = Unescape(text.substr(start, end - start));
        if (IsPageName(name))
            manifest.Add(name);
        start = end + 1;
    }
    return true;
}

bool PageManifest::IsPageName(const std::string& name)
{
    constexpr std::string_view kImage = "image/";
    // "image/a/b" leaves "a/b", refused for its slash; "image/" leaves an empty name, refused too.
    if (name.compare(0, kImage.size(), kImage) == 0)
        return IsPlainName(name.substr(kImage.size()));
    return IsPlainName(name) && name != kFileName && name != "image";
}
