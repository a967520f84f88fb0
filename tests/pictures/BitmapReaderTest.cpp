#include "pictures/BitmapReader.h"
#include "support/PictureFixtures.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include "support/Portable.h"

namespace {

struct ReadResult {
    std::optional<Bytes> pixels;
    int width = -1, height = -1;
    std::string status;
    std::int64_t consumed = 0;
};

ReadResult Read(const Bytes& file, PixelOrder order = PixelOrder::Rgb)
{
    TempDir dir;
    const auto path = dir.Write("picture.bmp", file);
    CBitmapReader reader;
    ReadResult result;
    result.pixels = reader.ReadBitmap(path.string(), result.width, result.height, order);
    result.status = reader.GetStatus();
    result.consumed = reader.GetBytesConsumed();
    return result;
}

// The same bytes from a pipe, which cannot tell how much is left to read.
ReadResult ReadFromPipe(const Bytes& file, PixelOrder order = PixelOrder::Rgb)
{
    int ends[2];
    EXPECT_EQ(pipe(ends), 0);
    // Small fixtures fit the pipe's buffer, so no second thread is needed.
    EXPECT_LT(file.size(), 60000u);
    EXPECT_EQ(write(ends[1], file.data(), file.size()), ssize_t(file.size()));
    close(ends[1]);
    std::FILE* stream = fdopen(ends[0], "rb");
    CBitmapReader reader;
    ReadResult result;
    result.pixels = reader.ReadBitmap(stream, result.width, result.height, order);
    result.status = reader.GetStatus();
    result.consumed = reader.GetBytesConsumed();
    std::fclose(stream);
    return result;
}

using Reader = ReadResult (*)(const Bytes&);
const std::pair<const char*, Reader> kReaders[] = {{"file", [](const Bytes& file) { return Read(file); }},
                                                   {"pipe", [](const Bytes& file) { return ReadFromPipe(file); }}};

BmpLayout Indexed(int bits, int width, std::vector<std::uint32_t> palette, Bytes rows)
{
    BmpLayout layout;
    layout.bitsPerPixel = bits;
    layout.width = width;
    layout.height = int(rows.size() / 4);
    layout.palette = std::move(palette);
    layout.coloursUsed = std::uint32_t(layout.palette.size());
    layout.rows = std::move(rows);
    return layout;
}

Bytes Truncated(Bytes bytes, size_t size)
{
    bytes.resize(size);
    return bytes;
}

} // namespace

TEST(BitmapReader, TwentyFourBitRowsComeTopDownInRgbOrder)
{
    BmpLayout layout;
    layout.width = 3;
    layout.height = 2;
    // The file's first row is the bottom one; 9 pixel bytes and 3 padding each.
    layout.rows = {1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 0, 0, 11, 12, 13, 14, 15, 16, 17, 18, 19, 0, 0, 0};
    for (const auto& [source, read] : kReaders) {
        const ReadResult result = read(BuildBmp(layout));
        ASSERT_TRUE(result.pixels) << source << ": " << result.status;
        EXPECT_EQ(result.status, "OK");
        EXPECT_EQ(result.width, 3);
        EXPECT_EQ(result.height, 2);
        EXPECT_EQ(*result.pixels, (Bytes{13, 12, 11, 16, 15, 14, 19, 18, 17, 3, 2, 1, 6, 5, 4, 9, 8, 7})) << source;
        EXPECT_EQ(result.consumed, 54 + 24) << source;
    }
}

TEST(BitmapReader, PalettedRowsAtEachDepth)
{
    const std::uint32_t black = 0x000000, white = 0xFFFFFF, red = 0xFF0000, teal = 0x008080;
    struct {
        const char* name;
        BmpLayout layout;
        Bytes expected;
    } const cases[] = {
        // 1 bit, row byte A0: white, black, white.
        {"1 bit", Indexed(1, 3, {black, white}, {0xA0, 0, 0, 0}), {255, 255, 255, 0, 0, 0, 255, 255, 255}},
        {"4 bits", Indexed(4, 3, {black, red, teal}, {0x21, 0x00, 0, 0}), {0, 128, 128, 255, 0, 0, 0, 0, 0}},
        {"8 bits", Indexed(8, 2, {black, red, teal}, {2, 1, 0, 0}), {0, 128, 128, 255, 0, 0}},
        // Indexes past a short palette read as black.
        {"past the palette", Indexed(8, 2, {red}, {0, 7, 0, 0}), {255, 0, 0, 0, 0, 0}},
        {"1 bit past the palette", Indexed(1, 2, {red}, {0x40, 0, 0, 0}), {255, 0, 0, 0, 0, 0}},
    };
    for (const auto& [source, read] : kReaders) {
        for (const auto& c : cases) {
            const ReadResult result = read(BuildBmp(c.layout));
            ASSERT_TRUE(result.pixels) << source << ", " << c.name << ": " << result.status;
            EXPECT_EQ(*result.pixels, c.expected) << source << ", " << c.name;
        }
    }
}

// In the file's own order every pixel has blue first, at every depth, from a
// file and from a pipe; the rest of the read is the same.
TEST(BitmapReader, BgrOrderGivesEachPixelBlueFirst)
{
    const std::uint32_t red = 0xFF0000, teal = 0x008080, olive = 0x808000;
    BmpLayout wide;
    wide.width = 3;
    wide.height = 2;
    wide.rows = {1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 0, 0, 11, 12, 13, 14, 15, 16, 17, 18, 19, 0, 0, 0};
    const BmpLayout layouts[] = {
        wide,
        Indexed(1, 3, {red, teal}, {0xA0, 0, 0, 0}),
        Indexed(4, 3, {red, teal, olive}, {0x21, 0x00, 0, 0}),
        Indexed(8, 2, {red, teal, olive}, {2, 1, 0, 0}),
    };
    for (bool pipe : {false, true}) {
        for (const BmpLayout& layout : layouts) {
            const Bytes file = BuildBmp(layout);
            const ReadResult rgb = pipe ? ReadFromPipe(file) : Read(file);
            const ReadResult bgr = pipe ? ReadFromPipe(file, PixelOrder::Bgr) : Read(file, PixelOrder::Bgr);
            ASSERT_TRUE(rgb.pixels && bgr.pixels) << layout.bitsPerPixel << " bits: " << bgr.status;
            Bytes turned = *rgb.pixels;
            for (size_t i = 0; i + 2 < turned.size(); i += 3)
                std::swap(turned[i], turned[i + 2]);
            EXPECT_EQ(*bgr.pixels, turned) << layout.bitsPerPixel << " bits, pipe " << pipe;
            EXPECT_EQ(bgr.consumed, rgb.consumed);
        }
    }
}

TEST(BitmapReader, ColoursUsedZeroMeansAFullPalette)
{
    std::vector<std::uint32_t> palette(256);
    for (std::uint32_t i = 0; i < 256; ++i)
        palette[i] = i << 16 | (255 - i);
    BmpLayout layout = Indexed(8, 1, palette, {255, 0, 0, 0});
    layout.coloursUsed = 0;
    const ReadResult result = Read(BuildBmp(layout));
    ASSERT_TRUE(result.pixels) << result.status;
    EXPECT_EQ(*result.pixels, (Bytes{255, 0, 0}));
    EXPECT_EQ(result.consumed, 54 + 1024 + 4);
}

TEST(BitmapReader, BytesBeforeThePixelsAreSkipped)
{
    BmpLayout layout = Indexed(8, 1, {0x102030}, {0, 0, 0, 0});
    layout.gap = Bytes(7, 0xEE);
    const ReadResult result = Read(BuildBmp(layout));
    ASSERT_TRUE(result.pixels) << result.status;
    EXPECT_EQ(*result.pixels, (Bytes{0x10, 0x20, 0x30}));
    EXPECT_EQ(result.consumed, 54 + 4 + 7 + 4);
}

TEST(BitmapReader, EmptyBitmapReadsOk)
{
    BmpLayout layout;
    layout.width = 0;
    layout.height = 5;
    const ReadResult result = Read(BuildBmp(layout));
    ASSERT_TRUE(result.pixels);
    EXPECT_TRUE(result.pixels->empty());
    EXPECT_EQ(result.status, "OK");

    // Zero pixels per row and two billion rows: nothing to read, at once.
    layout.height = 0x7FFFFFF0;
    const ReadResult tall = Read(BuildBmp(layout));
    ASSERT_TRUE(tall.pixels);
    EXPECT_TRUE(tall.pixels->empty());
    EXPECT_EQ(tall.height, 0x7FFFFFF0);
}

TEST(BitmapReader, FaultsGiveTheirStatus)
{
    BmpLayout rle = Indexed(8, 1, {0}, {0, 0, 0, 0});
    rle.compression = 1;
    BmpLayout lowOffset;
    lowOffset.rows = {0, 0, 0, 0};
    lowOffset.pixelOffset = 50;
    BmpLayout paletteOverPixels = Indexed(8, 1, {0, 0, 0}, {0, 0, 0, 0});
    paletteOverPixels.pixelOffset = 54 + 8;
    BmpLayout sixteenBits;
    sixteenBits.bitsPerPixel = 16;
    sixteenBits.rows = {0, 0, 0, 0};
    BmpLayout topDown;
    topDown.height = -2;
    topDown.rows = Bytes(8, 0);
    BmpLayout huge;
    huge.width = 20000;
    huge.height = 20000;
    BmpLayout overflow;
    overflow.width = 0x7FFFFFFF;
    overflow.height = 0x7FFFFFFF;
    BmpLayout paddedRows;
    paddedRows.width = 3;
    paddedRows.height = 2;
    paddedRows.rows = Bytes(24, 1);
    BmpLayout unpaddedRows;
    unpaddedRows.width = 4;
    unpaddedRows.height = 2;
    unpaddedRows.rows = Bytes(24, 1);
    BmpLayout farOffset;
    farOffset.pixelOffset = 1 << 30;
    farOffset.rows = {0, 0, 0, 0};
    const Bytes indexed = BuildBmp(Indexed(8, 5, {0, 0}, Bytes(16, 0)));

    struct {
        const char* name;
        Bytes file;
        std::string status;
    } const cases[] = {
        {"starts with BA", {'B', 'A', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, "Not a valid BMP File"},
        {"one byte", {'B'}, "Not a valid BMP File"},
        {"empty", {}, "Not a valid BMP File"},
        {"only the file header", Truncated(BuildBmp(BmpLayout{}), 14), "Read Error!"},
        {"cut in the palette", Truncated(indexed, 54 + 6), "Read Error!"},
        {"run-length compressed", BuildBmp(rle), "This is a compressed file."},
        {"offset below 54", BuildBmp(lowOffset), "Corrupt palette"},
        {"palette over the pixels", BuildBmp(paletteOverPixels), "Corrupt palette"},
        {"16 bits", BuildBmp(sixteenBits), "Unsupported bit depth: 16 bits per pixel (only 1, 4, 8 and 24 are read)"},
        {"top-down", BuildBmp(topDown), "Unsupported bitmap size: 1 x -2 (negative sizes are not read)"},
        {"size overflows", BuildBmp(overflow), "Bitmap too large: 2147483647 x 2147483647"},
        {"more pixels than the file holds", BuildBmp(huge), "Read Error"},
        {"cut before the padding", Truncated(BuildBmp(paddedRows), 54 + 12 + 9), "Read Error"},
        {"cut without padding", Truncated(BuildBmp(unpaddedRows), 54 + 20), "Read Error"},
        {"cut in the indexes", Truncated(indexed, 54 + 8 + 6), "Read Error"},
        {"offset past the end", BuildBmp(farOffset), "Read Error"},
    };
    // A header alone on a pipe must neither claim the whole buffer nor read as black pixels.
    for (const auto& [source, read] : kReaders) {
        for (const auto& c : cases) {
            const ReadResult result = read(c.file);
            EXPECT_FALSE(result.pixels) << source << ", " << c.name;
            EXPECT_EQ(result.status, c.status) << source << ", " << c.name;
        }
    }
}

TEST(BitmapReader, SizesAreReportedOnlyOnceThePixelsAreReached)
{
    BmpLayout layout;
    layout.width = 3;
    layout.height = 2;
    layout.compression = 2;
    EXPECT_EQ(Read(BuildBmp(layout)).width, 0);
    layout.compression = 0;
    layout.rows = Bytes(12, 0);
    const ReadResult cut = Read(BuildBmp(layout));
    EXPECT_EQ(cut.status, "Read Error");
    EXPECT_EQ(cut.width, 3);
    EXPECT_EQ(cut.height, 2);
}

TEST(BitmapReader, MissingFileOrFolderNamesThePath)
{
    TempDir dir;
    std::filesystem::create_directories(dir.File("folder.bmp"));
    for (const char* name : {"missing.bmp", "folder.bmp"}) {
        const std::string path = dir.File(name).string();
        CBitmapReader reader;
        int width = 9, height = 9;
        EXPECT_FALSE(reader.ReadBitmap(path, width, height));
        EXPECT_EQ(reader.GetStatus(), "Can't open file for reading :\n" + path);
        EXPECT_EQ(width, 0);
        EXPECT_EQ(height, 0);
    }
}

TEST(BitmapReader, ReaderServesSeveralReads)
{
    TempDir dir;
    const auto good = dir.Write("good.bmp", BuildBmp24(2, 2, Bytes(12, 7)));
    const auto bad = dir.Write("bad.bmp", {'B', 'A'});
    CBitmapReader reader;
    int width = 0, height = 0;
    EXPECT_FALSE(reader.ReadBitmap(bad.string(), width, height));
    const auto pixels = reader.ReadBitmap(good.string(), width, height);
    ASSERT_TRUE(pixels);
    EXPECT_EQ(reader.GetStatus(), "OK");
    EXPECT_EQ(*pixels, Bytes(12, 7));
}
