#include "pictures/PictureOrientation.h"
#include "pictures/PictureInfo.h"
#include "pictures/PictureSize.h"
#include "support/PictureFixtures.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace {

// An Exif block whose first directory holds `entries` entries, the first
// of them the orientation tag of the given type and value.
Bytes ExifOrientation(int value, bool bigEndian = false, std::uint16_t type = 3, std::uint16_t entries = 1)
{
    const auto put16 = [bigEndian](Bytes& out, std::uint16_t v) {
        if (bigEndian)
            out.insert(out.end(), {std::uint8_t(v >> 8), std::uint8_t(v)});
        else
            out.insert(out.end(), {std::uint8_t(v), std::uint8_t(v >> 8)});
    };
    const auto put32 = [&](Bytes& out, std::uint32_t v) {
        put16(out, std::uint16_t(bigEndian ? v >> 16 : v));
        put16(out, std::uint16_t(bigEndian ? v : v >> 16));
    };
    Bytes out = {'E', 'x', 'i', 'f', 0, 0};
    const std::uint8_t order = bigEndian ? 'M' : 'I';
    out.push_back(order);
    out.push_back(order);
    put16(out, 42);
    put32(out, 8);
    put16(out, entries);
    put16(out, 0x0112);
    put16(out, type);
    put32(out, 1);
    put16(out, std::uint16_t(value));
    put16(out, 0);
    return out;
}

int Parse(const Bytes& block)
{
    return ParseExifOrientation(block.data(), block.size());
}

} // namespace

TEST(PictureOrientation, ExifBlocks)
{
    for (int value = 1; value <= 8; ++value) {
        EXPECT_EQ(Parse(ExifOrientation(value)), value);
        EXPECT_EQ(Parse(ExifOrientation(value, true)), value) << "big-endian";
    }
    Bytes farDirectory = ExifOrientation(6);
    farDirectory[10] = 0xF0; // the directory's offset, far past the block
    Bytes cut = ExifOrientation(6);
    cut.resize(cut.size() - 3);
    struct {
        const char* name;
        Bytes block;
        int orientation;
    } const cases[] = {
        {"a value past 8", ExifOrientation(9), 1},
        {"zero", ExifOrientation(0), 1},
        {"not a short", ExifOrientation(6, false, 4), 1},
        {"the directory past the block", farDirectory, 1},
        {"an entry cut short", cut, 1},
        // 65535 entries claimed: the first is read, the walk would stop at the block's end.
        {"more entries than the block holds", ExifOrientation(3, false, 3, 0xFFFF), 3},
        {"no TIFF order", Bytes{'E', 'x', 'i', 'f', 0, 0, 'X', 'X', 42, 0, 8, 0, 0, 0}, 1},
        {"not Exif", Bytes{'J', 'F', 'I', 'F', 0, 0, 'I', 'I', 42, 0, 8, 0, 0, 0}, 1},
        {"empty", Bytes{}, 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Parse(c.block), c.orientation) << c.name;
    // An orientation tag after the block's end is never reached.
    Bytes beyond = ExifOrientation(1, false, 3, 0x0FFF);
    beyond[14] = 0x11; // the first entry is another tag now
    EXPECT_EQ(Parse(beyond), 1);
}

// The size of a photo is the upright one, for the player size and the
// information text alike.
TEST(PictureOrientation, SizesAreUpright)
{
    TempDir dir;
    for (int value = 1; value <= 8; ++value) {
        const auto path = dir.File("photo" + std::to_string(value) + ".jpg");
        WriteJpeg(path, 40, 30, ExifOrientation(value));
        EXPECT_EQ(GetPictureOrientation(path.string()), value);
        int width = 0, height = 0;
        ASSERT_TRUE(GetPictureSize(path.string(), width, height));
        const bool turned = value >= 5;
        EXPECT_EQ(width, turned ? 30 : 40) << value;
        EXPECT_EQ(height, turned ? 40 : 30) << value;
        EXPECT_EQ(
            GetPictureInfo(path.string()).rfind(turned ? "Dimensions: 30 x 40\r\n" : "Dimensions: 40 x 30\r\n", 0), 0u)
            << value;
    }
    // Only a JPEG has an orientation here.
    const auto png = dir.File("a.png");
    WritePng(png, 4, 2);
    EXPECT_EQ(GetPictureOrientation(png.string()), 1);
    EXPECT_EQ(GetPictureOrientation(dir.File("missing.jpg").string()), 1);
}
