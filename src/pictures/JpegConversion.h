#pragma once

#include "base/SettingsTable.h"
#include "pictures/PixelOrder.h"

#include <cstdint>
#include <string>
#include <vector>

// The converter's settings in the profile.
struct ConvertSettings {
    int qualityLevel = 7; // 0 to 12
    int colour = 1;       // 1 colour, 0 grey
};

inline constexpr SettingKey<ConvertSettings> kConvertKeys[] = {
    {"Conv", "Qual", &ConvertSettings::qualityLevel, 0, 12},
    {"Conv", "ColBW", &ConvertSettings::colour},
};
ConvertSettings LoadConvertSettings(const Profile& profile); // missing keys take the defaults
void SaveConvertSettings(Profile& profile, const ConvertSettings& settings);

// The libjpeg quality of a quality level 0..12: level x 100 / 12, rounded down.
int JpegQualityForLevel(int level);

// The grey value of one RGB pixel, with the products and sums in the order
// (0.587 green + 0.299 red) + 0.114 blue, truncated.
std::uint8_t GreyFromRgb(std::uint8_t red, std::uint8_t green, std::uint8_t blue);
// Grey pixels of RGB pixels (or BGR ones), in the same order.
std::vector<std::uint8_t> ConvertToGrey(const std::uint8_t* pixels, size_t pixelCount,
                                        PixelOrder order = PixelOrder::Rgb);

// The JPEG path proposed for a source bitmap: the source's name with ".jpg"
// in place of its extension, in `targetFolder` when one is given (the folder
// the target file dialog last used, without a trailing separator), else next
// to the source.
std::string ProposeTargetPath(const std::string& source, const std::string& targetFolder);
