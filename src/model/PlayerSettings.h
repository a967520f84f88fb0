#pragma once

#include "model/Color.h"

#include <cstdint>
#include <string>

// Settings of the whole presentation that the script's head carries.
struct PlayerSettings {
    std::int32_t height = 0; // pixels; 0 = not set
    std::int32_t width = 0;  // pixels; 0 = not set
    ColorValue background = kNoColor;
    std::int32_t bitrate = 0; // bits per second; 0 = not set
    std::string url;          // link of the whole presentation

    bool operator==(const PlayerSettings&) const = default;
};
