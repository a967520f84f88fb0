#pragma once

#include <string>

// One path segment of a URL: ASCII letters, digits and the characters in
// keep stay; every other byte becomes %XX, so a name cannot change the path
// or start a query.
std::string PercentEncodeSegment(const std::string& name, const char* keep);
