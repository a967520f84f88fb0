#pragma once

#include <filesystem>
#include <string>
#include <unordered_set>
#include <vector>

// The files a web page wrote into its folder, kept in that folder as
// .slidewright-page, by which a later run tells the page's own files from
// anything else: only names on the list are ever removed. A name is a file
// of the page folder ("index.html") or of its image folder ("image/a.jpg").
class PageManifest {
public:
    static constexpr const char* kFileName = ".slidewright-page";

    void Add(const std::string& name);
    bool Has(const std::string& name) const;
    const std::vector<std::string>& GetNames() const { return m_names; }
    // The names of both, each once.
    static PageManifest Join(const PageManifest& first, const PageManifest& second);

    // The file's text: a first line that marks it, then one name a line,
    // with a line break in a name written as \n and a backslash as \\.
    std::string ToText() const;
    // Reads the folder's list; false when it has none, or the file is no
    // regular file or not such a list. Names that are no plain name of the
    // page or image folder ("../x", "image/a/b") are left out.
    static bool Read(const std::filesystem::path& folder, PageManifest& manifest);
    // The same for the file's text; a last line without its line break (a
    // write cut short) is no name.
    static bool Parse(const std::string& text, PageManifest& manifest);

    // "a.jpg" and "image/a.jpg" are; "", ".", "..", "a/b", "image/a/b" are not.
    static bool IsPageName(const std::string& name);

private:
    std::vector<std::string> m_names; // in the order added
    std::unordered_set<std::string> m_known;
};
