/*
 * Feeds hand-built BMP files to CBitmapReader and compares the pixels, sizes, status text and byte
 * count that come back. A test fills a BmpLayout, often through Indexed, RunLength or Masked,
 * BuildBmp turns it into bytes, and Read or ReadFromPipe passes those to a fresh reader and
 * gathers the outcome in a ReadResult. Many tests loop over kReaders, so that a seekable file and
 * a pipe must give the same answer. Expected pixels are three bytes each, top row first, while the
 * rows in a layout stand in file order, which is bottom row first unless the height is negative.
 */
#include "pictures/BitmapReader.h"
#include "support/PictureFixtures.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include "support/Portable.h"

namespace {

// What one read leaves behind, copied out so that it outlives the reader. An unset pixels member
// means the read failed; a set but empty one is a valid picture without pixels.
struct ReadResult {
    std::optional<Bytes> pixels;
    // No test expects -1, so a size the reader failed to write shows up as a mismatch.
    int width = -1, height = -1;
    std::string status;
    std::int64_t consumed = 0;
};

ReadResult Read(const Bytes& file, PixelOrder order = PixelOrder::Rgb)
{
    // The folder has to outlive the read, since the reader opens the picture by its path.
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
    // The whole file goes into the pipe before anyone reads. A larger one would block here for
    // good, which is why the size is checked first.
    EXPECT_EQ(write(ends[1], file.data(), file.size()), ssize_t(file.size()));
    // Without this close the reader would wait for more bytes instead of meeting the end of the
    // file, and the truncated fixtures would hang.
    close(ends[1]);
    // From here the stream owns the read end, so the fclose below releases both. ReadBitmap leaves
    // a stream it is handed open for its caller to close.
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
// The lambdas are needed because a default argument is not part of a function's type: Read itself
// takes two parameters and does not convert to Reader.
const std::pair<const char*, Reader> kReaders[] = {{"file", [](const Bytes& file) { return Read(file); }},
                                                   {"pipe", [](const Bytes& file) { return ReadFromPipe(file); }}};

// Builds a paletted picture whose rows are given as stored, padding included.
BmpLayout Indexed(int bits, int width, std::vector<std::uint32_t> palette, Bytes rows)
{
    BmpLayout layout;
    layout.bitsPerPixel = bits;
    layout.width = width;
    // Counts four bytes to a row, which holds up to 32 pixels at 1 bit, 8 at 4 bits or 4 at 8
    // bits. Callers with wider rows or compressed data must set the height themselves or not
    // depend on it.
    layout.height = int(rows.size() / 4);
    layout.palette = std::move(palette);
    // Read the size after the palette has been moved into the layout; the parameter is empty by
    // then. Tests that want the field to be 0 overwrite it afterwards.
    layout.coloursUsed = std::uint32_t(layout.palette.size());
    layout.rows = std::move(rows);
    return layout;
}

// Cuts a built file short. The size must not exceed the file's own, as resize would then append
// zeros instead of cutting.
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
        // The second stored row comes out first, and each pixel is turned round: 11, 12, 13 in the
        // file is blue, green, red and becomes 13, 12, 11. The padding zeros are gone.
        EXPECT_EQ(*result.pixels, (Bytes{13, 12, 11, 16, 15, 14, 19, 18, 17, 3, 2, 1, 6, 5, 4, 9, 8, 7})) << source;
        // The count covers the 14-byte file header, the 40-byte info header and both 12-byte rows
        // with their padding.
        EXPECT_EQ(result.consumed, 54 + 24) << source;
    }
}

TEST(BitmapReader, PalettedRowsAtEachDepth)
{
    // Packed indexes are read from the high bits down. At 4 bits, 0x21 gives index 2 (teal) and
    // then 1 (red), and the third pixel is the high half of the next byte. At 1 bit, 0x40 gives
    // index 0 and then 1, which lies past a palette of one entry.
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
    // Red and blue differ in each of these colours, so a missing swap changes the bytes; a grey or
    // pure green entry would hide it.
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
            // The expected result is derived from the RGB read by exchanging the first and third
            // byte of each pixel, so this test relies on the tests that check RGB order against
            // fixed values.
            Bytes turned = *rgb.pixels;
            for (size_t i = 0; i + 2 < turned.size(); i += 3)
                std::swap(turned[i], turned[i + 2]);
            EXPECT_EQ(*bgr.pixels, turned) << layout.bitsPerPixel << " bits, pipe " << pipe;
            EXPECT_EQ(bgr.consumed, rgb.consumed);
        }
    }
}

// A count of 0 stands for 2 to the power of the depth, here 256 entries of four bytes.
TEST(BitmapReader, ColoursUsedZeroMeansAFullPalette)
{
    std::vector<std::uint32_t> palette(256);
    for (std::uint32_t i = 0; i < 256; ++i)
        palette[i] = i << 16 | (255 - i);
    // The one pixel uses the last entry, 255, whose red is 255 and blue 0. A reader that loaded
    // fewer entries would give black instead.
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
    // Seven bytes between palette and pixels. The pixel must still be palette entry 0, and the
    // skipped bytes count as consumed: 54 + 4 + 7 + 4 = 69.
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
    // Checks the optional, not its contents: an empty picture is a success and must differ from a
    // failed read.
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
    // A one-pixel 8-bit picture whose compression is its fault. The next layouts copy it and
    // change what they need, so an edit here reaches them too.
    BmpLayout jpeg = Indexed(8, 1, {0}, {0, 0, 0, 0});
    jpeg.compression = 4; // a JPEG inside the bitmap
    BmpLayout rleOf24 = jpeg;
    rleOf24.palette.clear();
    rleOf24.bitsPerPixel = 24;
    rleOf24.compression = 1;
    BmpLayout fieldsOf8 = jpeg;
    fieldsOf8.compression = 3;
    BmpLayout lowOffset;
    lowOffset.rows = {0, 0, 0, 0};
    // The headers take 14 + 40 = 54 bytes, so pixels at 50 would start inside them.
    lowOffset.pixelOffset = 50;
    // Three palette entries end at 54 + 12 = 66, yet the pixels are said to start at 62.
    BmpLayout paletteOverPixels = Indexed(8, 1, {0, 0, 0}, {0, 0, 0, 0});
    paletteOverPixels.pixelOffset = 54 + 8;
    BmpLayout twoBits;
    twoBits.bitsPerPixel = 2;
    twoBits.rows = {0, 0, 0, 0};
    BmpLayout rightToLeft;
    rightToLeft.width = -2;
    rightToLeft.rows = Bytes(8, 0);
    BmpLayout headerOverPixels;
    // Together with the file header this one ends at 14 + 124 = 138, beyond the pixel offset of
    // 100.
    headerOverPixels.headerSize = 124;
    headerOverPixels.pixelOffset = 100;
    headerOverPixels.rows = Bytes(4, 0);
    // Its 1,200,000,000 pixel bytes still pass the size check, so the failure expected is the
    // missing data. The next layout is the one refused for its size.
    BmpLayout huge;
    huge.width = 20000;
    huge.height = 20000;
    BmpLayout overflow;
    overflow.width = 0x7FFFFFFF;
    overflow.height = 0x7FFFFFFF;
    // A row is 9 pixel bytes and 3 of padding. The cut at 54 + 12 + 9 leaves every pixel byte in
    // place and drops just the last padding, which must fail all the same.
    BmpLayout paddedRows;
    paddedRows.width = 3;
    paddedRows.height = 2;
    paddedRows.rows = Bytes(24, 1);
    // Four pixels fill 12 bytes with no padding, so the cut at 54 + 20 falls among the pixels of
    // the second row.
    BmpLayout unpaddedRows;
    unpaddedRows.width = 4;
    unpaddedRows.height = 2;
    unpaddedRows.rows = Bytes(24, 1);
    BmpLayout farOffset;
    farOffset.pixelOffset = 1 << 30;
    farOffset.rows = {0, 0, 0, 0};
    // The palette takes bytes 54 to 61. A cut at 54 + 6 falls inside its second entry and one at
    // 54 + 8 + 6 inside the first row, which is 8 bytes long; the two give different status texts.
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
        {"JPEG compressed", BuildBmp(jpeg), "This is a compressed file."},
        {"run-length with 24 bits", BuildBmp(rleOf24),
         "Unsupported bitmap: 8-bit run-length compression with 24 bits per pixel"},
        {"bit fields with 8 bits", BuildBmp(fieldsOf8),
         "Unsupported bitmap: bit fields with 8 bits per pixel (only 16 and 32 are read)"},
        {"header over the pixels", BuildBmp(headerOverPixels), "Corrupt palette"},
        {"offset below 54", BuildBmp(lowOffset), "Corrupt palette"},
        {"palette over the pixels", BuildBmp(paletteOverPixels), "Corrupt palette"},
        {"2 bits", BuildBmp(twoBits), "Unsupported bit depth: 2 bits per pixel (only 1, 4, 8, 16, 24 and 32 are read)"},
        {"right to left", BuildBmp(rightToLeft), "Unsupported bitmap size: -2 x 1 (negative widths are not read)"},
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
            // The whole text is compared, so a change to a message in the reader has to be made
            // here as well.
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
    // Compression 2 does not go with 24 bits, so the read stops before the sizes are stored. The
    // 0, where ReadResult starts at -1, shows that the reader clears them first.
    EXPECT_EQ(Read(BuildBmp(layout)).width, 0);
    layout.compression = 0;
    // Half of the 24 bytes the two rows need: the read fails, but after the sizes are known.
    layout.rows = Bytes(12, 0);
    const ReadResult cut = Read(BuildBmp(layout));
    EXPECT_EQ(cut.status, "Read Error");
    EXPECT_EQ(cut.width, 3);
    EXPECT_EQ(cut.height, 2);
}

TEST(BitmapReader, MissingFileOrFolderNamesThePath)
{
    TempDir dir;
    // On POSIX systems a folder can be opened for reading like a file and fails at the first read.
    // The test wants the same message for it as for a missing file.
    std::filesystem::create_directories(dir.File("folder.bmp"));
    for (const char* name : {"missing.bmp", "folder.bmp"}) {
        const std::string path = dir.File(name).string();
        CBitmapReader reader;
        // Neither is 0 to begin with, so the zeros checked below must come from the reader.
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
    // The failing read comes first on purpose: its status and any state it set must not leak into
    // the good read that follows on the same reader.
    EXPECT_FALSE(reader.ReadBitmap(bad.string(), width, height));
    const auto pixels = reader.ReadBitmap(good.string(), width, height);
    ASSERT_TRUE(pixels);
    EXPECT_EQ(reader.GetStatus(), "OK");
    EXPECT_EQ(*pixels, Bytes(12, 7));
}

namespace {

// Entry 0 is grey, not black, so pixels that run-length data leaves out can be told from indexes
// past the palette, which read as black.
const std::uint32_t kGrey = 0x101010, kRed = 0xFF0000, kGreen = 0x00FF00, kBlue = 0x0000FF;

// Builds a picture from run-length codes, with compression 1 for 8 bits and 2 for 4 bits.
BmpLayout RunLength(int bits, int width, int height, Bytes data)
{
    BmpLayout layout = Indexed(bits, width, {kGrey, kRed, kGreen, kBlue}, std::move(data));
    // Replaces the height Indexed worked out from the data size, which says nothing about the
    // number of rows once the data is compressed.
    layout.height = height;
    layout.compression = bits == 8 ? 1 : 2;
    return layout;
}

// Builds a single row of 16- or 32-bit pixels, little-endian, with the given colour masks; an
// empty list stands for the default layout.
BmpLayout Masked(int bits, std::uint32_t compression, std::vector<std::uint32_t> masks, Bytes rows)
{
    BmpLayout layout;
    layout.bitsPerPixel = bits;
    layout.compression = compression;
    layout.masks = std::move(masks);
    // Must come before the rows are moved and padded. Six bytes at 16 bits are 3 pixels; counted
    // after padding to 8 bytes they would be 4.
    layout.width = int(rows.size()) / (bits / 8);
    layout.rows = std::move(rows);
    while (layout.rows.size() % 4 != 0)
        layout.rows.push_back(0);
    return layout;
}

// Pixels as red, green, blue bytes from 0xRRGGBB values.
Bytes Pixels(std::initializer_list<std::uint32_t> colours)
{
    Bytes bytes;
    for (std::uint32_t colour : colours)
        bytes.insert(bytes.end(), {std::uint8_t(colour >> 16), std::uint8_t(colour >> 8), std::uint8_t(colour)});
    return bytes;
}

// A layout that must read successfully, with its pixels in RGB order from the top row down.
struct Variant {
    const char* name;
    BmpLayout layout;
    Bytes expected;
};

void ExpectPixels(const Variant& c)
{
    for (const auto& [source, read] : kReaders) {
        const ReadResult result = read(BuildBmp(c.layout));
        // A failure here leaves this function alone, so the calling test goes on with its next
        // variant, but the remaining reader is not tried for this one.
        ASSERT_TRUE(result.pixels) << source << ", " << c.name << ": " << result.status;
        EXPECT_EQ(*result.pixels, c.expected) << source << ", " << c.name;
        // Also holds top-down pictures to a positive height: one of 1 x -2 must be reported as 1 x
        // 2, or the product would be -6 instead of 6.
        EXPECT_EQ(result.width * result.height * 3, int(c.expected.size())) << source << ", " << c.name;
    }
}

} // namespace

// Runs, absolute runs with their padding, moves, ends of line and of the
// bitmap; what the data leaves out takes palette entry 0, what goes past a
// row's end is dropped.
TEST(BitmapReader, RunLengthData)
{
    // In the second case one red pixel leaves the position at column 1 of the bottom row. The move
    // 0, 2, 0, 1 goes no columns right and one row up, so the green lands in column 1 of the
    // middle row. Absolute runs are padded to an even number of bytes: at 4 bits, three indexes
    // take two bytes and need none, while five take three bytes and one of padding.
    const Variant cases[] = {
        {"8 bits", RunLength(8, 4, 3, {3, 1, 0, 0,                   // bottom row: three red, then the end of the line
                                       0, 3, 2, 3, 1, 0, 5, 2, 0, 0, // green, blue, red (padded), five green cut to one
                                       0, 2, 2, 0, 2, 3, 0, 1}),     // a move of two, two blue, the end
         Pixels({kGrey, kGrey, kBlue, kBlue, kGreen, kBlue, kRed, kGreen, kRed, kRed, kRed, kGrey})},
        {"8 bits, a move up and an early end", RunLength(8, 2, 3, {1, 1, 0, 2, 0, 1, 1, 2, 0, 1}),
         Pixels({kGrey, kGrey, kGrey, kGreen, kRed, kGrey})},
        {"8 bits, rows past the top", RunLength(8, 1, 1, {1, 3, 0, 0, 1, 1, 0, 0, 0, 1}), Pixels({kBlue})},
        {"4 bits, a run takes two indexes by turns", RunLength(4, 5, 1, {5, 0x12, 0, 1}),
         Pixels({kRed, kGreen, kRed, kGreen, kRed})},
        {"4 bits, absolute runs", RunLength(4, 8, 1, {0, 3, 0x12, 0x30, 0, 5, 0x12, 0x31, 0x20, 0, 0, 1}),
         Pixels({kRed, kGreen, kBlue, kRed, kGreen, kBlue, kRed, kGreen})},
    };
    for (const Variant& c : cases)
        ExpectPixels(c);
}

TEST(BitmapReader, RunLengthFaults)
{
    // The first case fills its bottom row and then stops without an end-of-bitmap code, which is
    // an error, whereas an early 0, 1 is allowed and leaves the rest at entry 0. That allowance is
    // why the huge pictures need a check of their own: their codes are well formed, and the size
    // has to be weighed against the amount of data.
    struct {
        const char* name;
        BmpLayout layout;
        std::string status;
    } const cases[] = {
        {"data ends before the picture", RunLength(8, 2, 2, {2, 1, 0, 0}), "Read Error"},
        {"cut in an absolute run", RunLength(8, 4, 1, {0, 4, 1, 2}), "Read Error"},
        {"cut in a move", RunLength(8, 4, 2, {0, 2, 1}), "Read Error"},
        // Two bytes cannot stand for 400 million pixels.
        {"huge picture of no data", RunLength(8, 20000, 20000, {0, 1}),
         "Bitmap too large for its data: 20000 x 20000 from 2 bytes of run-length data"},
        {"huge picture of moves", RunLength(4, 20000, 20000, {0, 2, 0, 255, 1, 1}),
         "Bitmap too large for its data: 20000 x 20000 from 6 bytes of run-length data"},
    };
    for (const auto& [source, read] : kReaders) {
        for (const auto& c : cases) {
            const ReadResult result = read(BuildBmp(c.layout));
            EXPECT_FALSE(result.pixels) << source << ", " << c.name;
            EXPECT_EQ(result.status, c.status) << source << ", " << c.name;
        }
    }
}

// 16 and 32 bits with their default layouts and with masks of any place and width.
TEST(BitmapReader, BitFields)
{
    // Stored as AA 30 20 10, the pixel is 0x102030AA. The masks pick 10, 20 and 30 and leave out
    // the low byte.
    BmpLayout v5 = Masked(32, 3, {0xFF000000, 0x00FF0000, 0x0000FF00}, {0xAA, 0x30, 0x20, 0x10});
    v5.headerSize = 124;
    // Fields of any width are scaled to 0 to 255. The 16-bit pixel 0x4210 holds 16 of 31 in each
    // colour, which gives 0x84. With ten bits, 0x3FF80000 holds red 1023 of 1023 and green 512,
    // which give 0xFF and 0x80. A colour whose mask is 0 reads as 0.
    const Variant cases[] = {
        {"16 bits, five a colour", Masked(16, 0, {}, {0x00, 0x7C, 0x1F, 0x00, 0x10, 0x42}),
         Pixels({kRed, kBlue, 0x848484})},
        {"16 bits, 5-6-5", Masked(16, 3, {0xF800, 0x07E0, 0x001F}, {0x00, 0xF8, 0xE0, 0x07}), Pixels({kRed, kGreen})},
        {"32 bits, a spare byte", Masked(32, 0, {}, {0x10, 0x20, 0x30, 0xFF}), Pixels({0x302010})},
        {"32 bits, ten bits a colour", Masked(32, 3, {0x3FF00000, 0x000FFC00, 0x000003FF}, {0x00, 0x00, 0xF8, 0x3F}),
         Pixels({0xFF8000})},
        {"32 bits with alpha", Masked(32, 6, {0xFF0000, 0xFF00, 0xFF, 0xFF000000}, {0x10, 0x20, 0x30, 0x00}),
         Pixels({0x302010})},
        {"masks in a long header", v5, Pixels({0x102030})},
        {"no bits for green", Masked(16, 3, {0xF800, 0, 0x001F}, {0xFF, 0xFF}), Pixels({0xFF00FF})},
    };
    for (const Variant& c : cases)
        ExpectPixels(c);
}

TEST(BitmapReader, OtherHeadersAndRowOrders)
{
    BmpLayout topDown;
    topDown.width = 1;
    // A negative height means the first stored row is the top one. Its bytes 00 00 FF are blue
    // first, so the top pixel is red.
    topDown.height = -2;
    topDown.rows = {0x00, 0x00, 0xFF, 0, 0xFF, 0x00, 0x00, 0};
    BmpLayout topDownIndexed = Indexed(8, 1, {kRed, kGreen}, {0, 0, 0, 0, 1, 0, 0, 0});
    topDownIndexed.height = -2;
    BmpLayout core = Indexed(4, 3, {kRed, kGreen, kBlue}, {0x21, 0x00, 0, 0});
    // This short header has no field for the number of colours, so the palette must hold all 16
    // entries of a 4-bit picture, at three bytes each. The resize below fills it up with black.
    core.headerSize = 12;
    core.coloursUsed = 0;
    core.palette.resize(16);
    BmpLayout v5 = Indexed(8, 2, {kRed, kGreen}, {1, 0, 0, 0});
    // The palette begins after the header's stated length, at 14 + 124 = 138. A reader that
    // assumed 40 bytes would take header fields for colours.
    v5.headerSize = 124;
    const Variant cases[] = {
        {"24 bits top-down", topDown, Pixels({kRed, kBlue})},
        {"8 bits top-down", topDownIndexed, Pixels({kRed, kGreen})},
        {"OS/2 header, three-byte palette", core, Pixels({kBlue, kGreen, kRed})},
        {"palette after a long header", v5, Pixels({kGreen, kRed})},
    };
    for (const Variant& c : cases)
        ExpectPixels(c);
}
