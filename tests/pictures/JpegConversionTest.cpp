#include "pictures/JpegConversion.h"
#include "base/MemoryProfile.h"
#include "pictures/JpegWriter.h"
#include "support/PictureFixtures.h"
#include "support/RecordingPrompt.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// Gradients in every channel, so that a coarse encoding shows.
Bytes TestPattern(int width, int height)
{
    Bytes rgb;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            rgb.push_back(std::uint8_t(x * 255 / (width - 1)));
            rgb.push_back(std::uint8_t(y * 255 / (height - 1)));
            rgb.push_back(std::uint8_t((x + y) * 255 / (width + height - 2)));
        }
    }
    return rgb;
}

double MeanDifference(const Bytes& a, const Bytes& b)
{
    double sum = 0;
    for (size_t i = 0; i < a.size(); ++i)
        sum += std::abs(int(a[i]) - int(b[i]));
    return sum / double(a.size());
}

} // namespace

TEST(JpegConversion, QualityLevels)
{
    const int expected[] = {0, 8, 16, 25, 33, 41, 50, 58, 66, 75, 83, 91, 100};
    for (int level = 0; level <= 12; ++level)
        EXPECT_EQ(JpegQualityForLevel(level), expected[level]) << level;
}

TEST(JpegConversion, GreyValuesTruncate)
{
    struct {
        std::uint8_t red, green, blue, grey;
    } const cases[] = {{255, 0, 0, 76},      {0, 255, 0, 149},     {0, 0, 255, 29},
                       {255, 255, 255, 255}, {128, 128, 128, 127}, {1, 1, 1, 0}};
    Bytes rgb;
    Bytes expected;
    for (const auto& c : cases) {
        EXPECT_EQ(GreyFromRgb(c.red, c.green, c.blue), c.grey) << int(c.red) << "," << int(c.green);
        rgb.insert(rgb.end(), {c.red, c.green, c.blue});
        expected.push_back(c.grey);
    }
    EXPECT_EQ(ConvertToGrey(rgb.data(), expected.size()), expected);
}

TEST(JpegConversion, SettingsLiveInTheProfile)
{
    MemoryProfile profile;
    EXPECT_EQ(LoadConvertSettings(profile).qualityLevel, 7);
    EXPECT_EQ(LoadConvertSettings(profile).colour, 1);
    SaveConvertSettings(profile, ConvertSettings{11, 0});
    EXPECT_EQ(profile.GetProfileInt("Conv", "Qual", -1), 11);
    EXPECT_EQ(profile.GetProfileInt("Conv", "ColBW", -1), 0);
    EXPECT_EQ(LoadConvertSettings(profile).qualityLevel, 11);
    EXPECT_EQ(LoadConvertSettings(profile).colour, 0);
    profile.WriteProfileInt("Conv", "Qual", 99);
    EXPECT_EQ(LoadConvertSettings(profile).qualityLevel, 12);
}

TEST(JpegConversion, ProposedTargets)
{
    struct {
        const char* source;
        const char* folder;
        const char* proposed;
    } const cases[] = {
        {"/scans/beach.bmp", "", "/scans/beach.jpg"},
        {"/a/b", "", "/a/b.jpg"},
        {"/a/b.bmp", "/out", "/out/b.jpg"},
        {"/a/b", "/out", "/out/b.jpg"},
        {"/scans/beach.bmp", "/web/pics", "/web/pics/beach.jpg"},
        // A dot in a folder name is no extension.
        {"/a.d/b", "", "/a.d/b.jpg"},
        {"/a.d/b", "/out", "/out/b.jpg"},
        // A bare file name goes into the stored folder.
        {"b.bmp", "/out", "/out/b.jpg"},
        {"b.bmp", "", "b.jpg"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ProposeTargetPath(c.source, c.folder), c.proposed) << c.source << " in " << c.folder;
}

TEST(JpegWriter, ColourAndGreyDecodeToTheSourceSize)
{
    TempDir dir;
    const int width = 37, height = 21;
    const Bytes rgb = TestPattern(width, height);
    RecordingPrompt prompt;
    for (bool colour : {true, false}) {
        const auto path = dir.File(colour ? "colour.jpg" : "grey.jpg");
        ASSERT_TRUE(WriteJpegFile(path.string(), rgb.data(), width, height, colour, 58, prompt));
        const auto decoded = DecodeWithDjpeg(path);
        ASSERT_TRUE(decoded) << path;
        EXPECT_EQ(decoded->width, width);
        EXPECT_EQ(decoded->height, height);
        EXPECT_EQ(decoded->components, colour ? 3 : 1);
    }
    EXPECT_TRUE(prompt.texts.empty());
    // Nothing but the two pictures is left in the folder.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 2);
}

TEST(JpegWriter, TopQualityStaysCloseToTheSource)
{
    TempDir dir;
    const int width = 64, height = 48;
    const Bytes rgb = TestPattern(width, height);
    RecordingPrompt prompt;
    const auto colour = dir.File("colour.jpg");
    const auto grey = dir.File("grey.jpg");
    ASSERT_TRUE(WriteJpegFile(colour.string(), rgb.data(), width, height, true, JpegQualityForLevel(12), prompt));
    ASSERT_TRUE(WriteJpegFile(grey.string(), rgb.data(), width, height, false, JpegQualityForLevel(12), prompt));
    const auto decodedColour = DecodeWithDjpeg(colour);
    const auto decodedGrey = DecodeWithDjpeg(grey);
    ASSERT_TRUE(decodedColour && decodedGrey);
    EXPECT_LT(MeanDifference(decodedColour->samples, rgb), 3.0);
    EXPECT_LT(MeanDifference(decodedGrey->samples, ConvertToGrey(rgb.data(), size_t(width) * height)), 1.0);
    // The lowest level still makes a picture, only a coarser one.
    const auto rough = dir.File("rough.jpg");
    ASSERT_TRUE(WriteJpegFile(rough.string(), rgb.data(), width, height, true, JpegQualityForLevel(0), prompt));
    const auto decodedRough = DecodeWithDjpeg(rough);
    ASSERT_TRUE(decodedRough);
    EXPECT_GT(MeanDifference(decodedRough->samples, rgb), MeanDifference(decodedColour->samples, rgb));
}

TEST(JpegWriter, FailuresAreShownAndKeepTheTarget)
{
    TempDir dir;
    const Bytes rgb(3 * 65501, 100);
    const auto target = dir.WriteText("kept.jpg", "previous picture");
    RecordingPrompt prompt;

    // No pixels or no size: false and no message.
    EXPECT_FALSE(WriteJpegFile(target.string(), nullptr, 1, 1, true, 58, prompt));
    EXPECT_FALSE(WriteJpegFile(target.string(), rgb.data(), 0, 1, true, 58, prompt));
    EXPECT_TRUE(prompt.texts.empty());

    // The library refuses a width past its limit: its message, and back here.
    EXPECT_FALSE(WriteJpegFile(target.string(), rgb.data(), 65501, 1, true, 58, prompt));
    ASSERT_EQ(prompt.errors.size(), 1u);
    EXPECT_EQ(prompt.errors[0], "JPEG Fatal Error: Maximum supported image dimension is 65500 pixels");
    EXPECT_EQ(ReadFileText(target), "previous picture");

    const std::string missing = dir.File("no/such/folder/x.jpg").string();
    EXPECT_FALSE(WriteJpegFile(missing, rgb.data(), 2, 2, false, 58, prompt));
    ASSERT_EQ(prompt.errors.size(), 2u);
    EXPECT_EQ(prompt.errors[1], "Can't open " + missing + "\n");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 1);
}

TEST(JpegWriter, LinkedTargetGetsThePictureAndStaysALink)
{
    TempDir dir;
    std::filesystem::create_directories(dir.File("real"));
    const auto real = dir.WriteText("real/picture.jpg", "previous picture");
    const auto link = dir.File("link.jpg");
    std::filesystem::create_symlink(real, link);
    RecordingPrompt prompt;
    const Bytes rgb = TestPattern(8, 8);
    ASSERT_TRUE(WriteJpegFile(link.string(), rgb.data(), 8, 8, true, 58, prompt));
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    const auto decoded = DecodeWithDjpeg(real);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->width, 8);
}
