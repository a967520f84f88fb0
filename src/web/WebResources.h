#pragma once

#include <cstddef>

// The files of src/web as the build embeds them (generated from them).
extern const char kWebPageTemplate[];
extern const char kWebPlayer[];
extern const std::size_t kWebPlayerSize;
