#pragma once

#include <string>

// Percent-encoding of URL parts, the one place every URL we build gets it.

// ASCII letters, digits and the characters in keep stay; every other byte
// becomes %XX (upper-case hex), so a name cannot change the path or start a
// query or a fragment.
std::string PercentEncode(const std::string& text, const char* keep);

// One path segment as an HTTP URL carries it: the unreserved characters and
// the sub-delimiters -._~!$&'()*+,;=:@ stay, so "a#1.jpg" becomes "a%231.jpg"
// and "my pic.jpg" becomes "my%20pic.jpg". The upload's URL and the script's
// picture references use this same form.
std::string EncodePathSegment(const std::string& name);

// A path of segments separated by "/": each segment encoded, the slashes
// (leading, trailing or doubled ones too) kept where they are.
std::string EncodePath(const std::string& path);

// Only the bytes an XML attribute cannot carry as they are (every control
// character, tab and line breaks too, which a reader would turn into blanks;
// U+FFFE and U+FFFF) and the characters in also become %XX; every other byte
// stays. For URLs written into XML: "a\x01b.jpg" becomes "a%01b.jpg".
std::string EncodeXmlForbidden(const std::string& text, const char* also = "");

// %XX sequences back into bytes; a "%" not followed by two hex digits stays
// as it is.
std::string PercentDecode(const std::string& text);
