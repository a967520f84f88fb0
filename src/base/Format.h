#pragma once

#include <string>

// printf-style formatting into a std::string. The program's texts are printf
// formats and are used verbatim through this one helper.
// (On Windows the build uses MinGW's C99 printf, hence gnu_printf there.)
#ifdef _WIN32
std::string Format(const char* format, ...) __attribute__((format(gnu_printf, 1, 2)));
#else
std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));
#endif
