#pragma once

#include <string>

// Paths as text, split at the platform's directory separator ('/' here;
// '\' and '/' on Windows).

bool IsPathSeparator(char c);
// The separator this platform writes between a folder and a name.
char GetPathSeparator();

// The text after the last separator; the whole path when it has none or
// when the separator is its last character.
std::string GetPathFileName(const std::string& path);
// The text before the last separator; the whole path when it has none.
std::string GetPathFolder(const std::string& path);
// The text before the last '.'; the whole text when it has none.
std::string RemoveExtension(const std::string& name);

// The file URL of a local path: "file://" + an absolute path that starts with
// '/', "file:///" + any other path (a drive path like C:\pics\a.jpg). The
// path is readable as it is, but "%" and the characters XML forbids are
// percent-encoded: "/p/a\x01b.jpg" gives "file:///p/a%01b.jpg".
std::string GetLocalFileUrl(const std::string& path);
