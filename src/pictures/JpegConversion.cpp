#include "pictures/JpegConversion.h"

#include "base/Profile.h"

#include <algorithm>
#include <array>

namespace {

#ifdef _WIN32
const char kPreferredSeparator = '\\';
#else
const char kPreferredSeparator = '/';
#endif

bool IsSeparator(char c)
{
    return c == '/' || c == kPreferredSeparator;
}

// The products of each channel value, worked out once: the same doubles the
// per-pixel formula gives, so the sums and the truncation are unchanged.
struct GreyTables {
    std::array<double, 256> red, green, blue;
    GreyTables()
    {
        for (int v = 0; v < 256; ++v) {
            red[v] = 0.299 * v;
            green[v] = 0.587 * v;
            blue[v] = 0.114 * v;
        }
    }
};

const GreyTables& Tables()
{
    static const GreyTables tables;
    return tables;
}

} // namespace

ConvertSettings LoadConvertSettings(const Profile& profile)
{
    ConvertSettings settings;
    LoadSettings(profile, kConvertKeys, settings);
    settings.colour = settings.colour != 0 ? 1 : 0; // any other value than 0 is colour
    return settings;
}

void SaveConvertSettings(Profile& profile, const ConvertSettings& settings)
{
    SaveSettings(profile, kConvertKeys, settings);
}

int JpegQualityForLevel(int level)
{
    return level * 100 / 12;
}

std::uint8_t GreyFromRgb(std::uint8_t red, std::uint8_t green, std::uint8_t blue)
{
    const GreyTables& t = Tables();
    const double redAndGreen = t.green[green] + t.red[red];
    const double sum = redAndGreen + t.blue[blue];
    return static_cast<std::uint8_t>(sum);
}

std::vector<std::uint8_t> ConvertToGrey(const std::uint8_t* pixels, size_t pixelCount, PixelOrder order)
{
    const size_t red = order == PixelOrder::Rgb ? 0 : 2;
    std::vector<std::uint8_t> grey(pixelCount);
    for (size_t i = 0; i < pixelCount; ++i, pixels += 3)
        grey[i] = GreyFromRgb(pixels[red], pixels[1], pixels[2 - red]);
    return grey;
}

std::string ProposeTargetPath(const std::string& source, const std::string& targetFolder)
{
    size_t separator = std::string::npos;
    for (size_t i = source.size(); i-- > 0;) {
        if (IsSeparator(source[i])) {
            separator = i;
            break;
        }
    }
    size_t dot = source.rfind('.');
    // A dot in a folder name is no extension.
    if (dot != std::string::npos && separator != std::string::npos && dot < separator)
        dot = std::string::npos;
    const std::string stem = source.substr(0, dot);
    if (targetFolder.empty())
        return stem + ".jpg";
    // The name only, in the stored folder; a bare file name goes there too.
    const size_t nameStart = separator == std::string::npos ? 0 : separator + 1;
    const char separatorChar = separator == std::string::npos ? kPreferredSeparator : source[separator];
    return targetFolder + separatorChar + stem.substr(nameStart) + ".jpg";
}
