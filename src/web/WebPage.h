#pragma once

#include <string>
#include <string_view>

struct ScriptDocument;

// The published web page: index.html, which embeds the script text, and the
// player realpix.js beside it. Both are files of src/web built into the
// library as they stand.

// index.html for a script, titled title. The script's text is embedded with
// "&" and "<" written as entities, so nothing in it can end its element; the
// player reads it back.
std::string MakeWebPage(const std::string& scriptText, const std::string& title);

// The page's title: the summary's title when the document has one, else the
// script's name.
std::string GetWebPageTitle(const ScriptDocument& document, const std::string& scriptName);

// realpix.js, byte for byte.
std::string_view GetWebPlayer();
