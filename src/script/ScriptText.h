#pragma once

#include <iosfwd>
#include <string>

// Small text pieces of the RealPix script.

// Indent and ind2 come from a run of 72 blanks, so neither is ever longer;
// a negative count gives none.
std::string MakeIndent(int blanks);

// An attribute value with & < > " as entities: titles, paths and links with
// query strings would otherwise break the mark-up.
std::string EscapeAttribute(const std::string& value);

// "--" ends a comment early, so every one becomes "- -" until none is left.
std::string BreakCommentDashes(std::string text);

// One comment line: the text (dashes broken, line breaks as blanks) cut to
// 68 characters and padded to 72, as ind1 + "<!-- " + text + " -->\n".
std::string FormatComment(const std::string& ind1, const std::string& text);

// Writes text as a text file holds it on every platform: each "\n" as CR LF.
void WriteTextWithCrLf(std::ostream& out, const std::string& text);
