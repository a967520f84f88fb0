/*
 * Checks two readers of picture files: the text that describes a picture and the plain pixel size.
 * The files are written into a TempDir by the tests that need them, so sizes and dates are known
 * in advance. Where a byte count or a date cannot be written out as a literal, the expected text
 * is built with the formatters under test, so the fixed strings in the size table and the date
 * test are what pin those formatters down. Text is compared by position too: a line must start the
 * text, end it or follow a given one.
 */
#include "pictures/PictureInfo.h"
#include "pictures/PictureSize.h"
#include "support/PictureFixtures.h"
#include "support/Portable.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

namespace {

// The rows sit on both sides of each switch. Digits follow the value before rounding: 10239 bytes
// are 9.999 KB and print as 10.00, while 10240 are exactly 10 and print as 10.0.
struct SizeCase {
    std::int64_t bytes;
    const char* line;
};

// clang-format off
const SizeCase kSizeCases[] = {
    {0,           "Size: 0 bytes"},
    {1023,        "Size: 1023 bytes"},
    {1024,        "Size: 1.00 KB (1024 bytes)"},
    {10239,       "Size: 10.00 KB (10239 bytes)"},
    {10240,       "Size: 10.0 KB (10240 bytes)"},
    {15234,       "Size: 14.9 KB (15234 bytes)"},
    {102400,      "Size: 100 KB (102400 bytes)"},
    {1023999,     "Size: 1000 KB (1023999 bytes)"},
    {1024000,     "Size: 0.98 MB (1024000 bytes)"},
    {1048575,     "Size: 1.00 MB (1048575 bytes)"},
    {1048576,     "Size: 1.00 MB (1048576 bytes)"},
    {10485760,    "Size: 10.0 MB (10485760 bytes)"},
    {104857600,   "Size: 100 MB (104857600 bytes)"},
    {1048576000,  "Size: 0.98 GB (1048576000 bytes)"},
    {1073741824,  "Size: 1.00 GB (1073741824 bytes)"},
    {5368709120,  "Size: 5.00 GB (5368709120 bytes)"},
};
// clang-format on

std::string FormatModified(const std::filesystem::path& path)
{
    // Takes the tail from the last date line to the end of the text, line break included, or an
    // empty string when there is no such line.
    const auto info = GetPictureInfo(path.string());
    const size_t at = info.rfind("\r\nDate Modified: ");
    return at == std::string::npos ? std::string() : info.substr(at);
}

} // namespace

TEST(PictureInfo, SizeLines)
{
    // KB turns into MB at 1000 KB, not at 1024: 1023999 bytes still give 1000 KB, and 1024000 give
    // 0.98 MB.
    for (const SizeCase& c : kSizeCases)
        EXPECT_EQ(FormatSizeLine(c.bytes), c.line) << c.bytes;
}

TEST(PictureInfo, AnimatedGifShowsItsFrames)
{
    TempDir dir;
    const auto path = dir.File("anim.gif");
    WriteGif(path, 120, 80, 3);
    const std::string info = GetPictureInfo(path.string());
    const std::string expected = "Dimensions: 120 x 80\r\nFrame Count: 3 frames\r\n" +
                                 FormatSizeLine(std::int64_t(std::filesystem::file_size(path))) + FormatModified(path);
    EXPECT_EQ(info, expected);
    // The expected text above borrows its tail from the text under test, so two missing date lines
    // would compare equal. This makes sure that the line is there.
    EXPECT_EQ(FormatModified(path).rfind("\r\nDate Modified: ", 0), 0u);
}

TEST(PictureInfo, DateTakenComesFromExif)
{
    TempDir dir;
    const auto path = dir.File("photo.jpg");
    WriteJpeg(path, 32, 16, ExifWithDateTaken("2004:11:23 14:37:10"));
    // Years count from 1900 and months from 0, so 104 and 10 mean November 2004.
    std::tm taken{};
    taken.tm_year = 104;
    taken.tm_mon = 10;
    taken.tm_mday = 23;
    taken.tm_hour = 14;
    taken.tm_min = 37;
    taken.tm_sec = 10;
    // A Tuesday. The weekday is filled in because a locale's date form may print it.
    taken.tm_wday = 2;
    const std::string info = GetPictureInfo(path.string());
    EXPECT_EQ(info.rfind("Dimensions: 32 x 16\r\nSize: ", 0), 0u) << info;
    EXPECT_NE(info.find("\r\nDate Picture Taken: " + FormatLocalDateTime(taken) + "\r\nDate Modified: "),
              std::string::npos)
        << info;
}

TEST(PictureInfo, DatesInTheLocaleForm)
{
    std::tm taken{};
    taken.tm_year = 104;
    taken.tm_mon = 10;
    taken.tm_mday = 23;
    taken.tm_hour = 14;
    taken.tm_min = 37;
    taken.tm_sec = 10;
    // The locale's date form, then its time form.
    EXPECT_EQ(FormatDateTime(taken, std::locale::classic()), "11/23/04 14:37:10");
    EXPECT_EQ(FormatExifDate("2004:11:23 14:37:10"), FormatLocalDateTime(taken));
    // Values that make no date are shown as they stand.
    EXPECT_EQ(FormatExifDate("    :  :     :  :  "), "    :  :     :  :  ");
    // 2004 has no 30 February. A conversion that carried the extra day over would show 1 March
    // instead.
    EXPECT_EQ(FormatExifDate("2004:02:30 10:00:00"), "2004:02:30 10:00:00");
    EXPECT_EQ(FormatExifDate("2004"), "2004");
}

TEST(PictureInfo, UndecodableAndMissingFiles)
{
    TempDir dir;
    const auto path = dir.WriteText("broken.png", "not a picture at all");
    const std::string info = GetPictureInfo(path.string());
    // The text written is 20 characters long. A file that cannot be decoded still has a size and a
    // date; one that does not exist gives no text at all.
    EXPECT_EQ(info.rfind("Dimensions: 0 x 0\r\nSize: 20 bytes\r\nDate Modified: ", 0), 0u) << info;
    EXPECT_EQ(GetPictureInfo(dir.File("missing.jpg").string()), "");
    EXPECT_EQ(GetPictureInfo(""), "");
}

TEST(PictureInfo, DateModifiedIsTheLastWriteInLocalTime)
{
    TempDir dir;
    const auto path = dir.File("a.png");
    WritePng(path, 4, 4);
    const std::time_t written = 1101220630; // 2004-11-23 14:37:10 UTC
    // The file clock may count from another epoch than the system clock, so the time is converted.
    std::filesystem::last_write_time(
        path, std::chrono::file_clock::from_sys(std::chrono::system_clock::from_time_t(written)));
    std::tm local{};
    localtime_r(&written, &local);
    const std::string info = GetPictureInfo(path.string());
    // Cutting at the last line break also proves that this date is the final line.
    EXPECT_EQ(info.substr(info.rfind("\r\n")), "\r\nDate Modified: " + FormatLocalDateTime(local)) << info;
}

TEST(PictureSize, EachDecoderGivesThePixelSize)
{
    TempDir dir;
    WriteJpeg(dir.File("a.jpg"), 33, 17);
    WritePng(dir.File("a.png"), 20, 10);
    WriteGif(dir.File("a.gif"), 12, 7, 2);
    dir.Write("a.bmp", BuildBmp24(3, 2, Bytes(18, 0)));
    // Named for another type: the bytes decide.
    std::filesystem::copy_file(dir.File("a.png"), dir.File("png.jpg"));
    struct {
        const char* name;
        int width, height;
    } const cases[] = {{"a.jpg", 33, 17}, {"a.png", 20, 10}, {"a.gif", 12, 7}, {"a.bmp", 3, 2}, {"png.jpg", 20, 10}};
    for (const auto& c : cases) {
        // No picture has a side of -1, so a value left unwritten fails the comparisons below.
        int width = -1, height = -1;
        EXPECT_TRUE(GetPictureSize(dir.File(c.name).string(), width, height)) << c.name;
        EXPECT_EQ(width, c.width) << c.name;
        EXPECT_EQ(height, c.height) << c.name;
    }
}

TEST(PictureSize, FailsWithoutADecodablePicture)
{
    TempDir dir;
    Bytes jpeg = {0xFF, 0xD8, 0xFF, 0xE0, 0x00};
    dir.Write("cut.jpg", jpeg);
    dir.Write("cut.png", {0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0, 0});
    dir.WriteText("text.gif", "hello");
    for (const char* name : {"cut.jpg", "cut.png", "text.gif", "missing.jpg", ""}) {
        // Starting from -1 shows that a failure sets both sides to 0 instead of leaving them
        // alone.
        int width = -1, height = -1;
        // The empty name has to arrive as an empty path, not as the folder joined with nothing.
        const std::string path = *name ? dir.File(name).string() : std::string();
        EXPECT_FALSE(GetPictureSize(path, width, height)) << name;
        EXPECT_EQ(width, 0);
        EXPECT_EQ(height, 0);
    }
}
