#pragma once

#include <string>

// printf-style formatting into a std::string. The program's texts are printf
// formats and are used verbatim through this one helper.
std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));
