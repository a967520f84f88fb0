#pragma once

#include <iosfwd>
#include <string>

// Small text pieces of the RealPix script.

// Indent and ind2 come from a run of 72 blanks, so neither is ever longer;
// a negative count gives none.
std::string MakeIndent(int blanks);

// The text without the characters XML 1.0 forbids (controls other than TAB,
// LF and CR; U+FFFE, U+FFFF), which no reader of the script would accept.
std::string DropXmlForbidden(const std::string& text);

// An attribute value with & < > " as entities, without the characters XML
// forbids: titles, paths and links with query strings would otherwise break
// the mark-up.
std::string EscapeAttribute(const std::string& value);

// A URL as an attribute value: the characters XML forbids percent-encoded
// (a link keeps naming the same address), then escaped as above.
std::string EscapeUrlAttribute(const std::string& url);

// "--" ends a comment early, so every one becomes "- -" until none is left.
std::string BreakCommentDashes(std::string text);

// One comment line: the text (dashes broken, line breaks as blanks, the
// characters XML forbids dropped) cut to
// 68 characters and padded to 72, as ind1 + "<!-- " + text + " -->\n".
std::string FormatComment(const std::string& ind1, const std::string& text);

// Writes text as a text file holds it on every platform: each "\n" as CR LF.
void WriteTextWithCrLf(std::ostream& out, const std::string& text);
