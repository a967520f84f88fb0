#include "pictures/JpegConversion.h"
#include "base/MemoryProfile.h"
#include "pictures/JpegWriter.h"
#include "support/PictureFixtures.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#ifndef _WIN32
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

// Gradients in every channel, so that a coarse encoding shows.
Bytes ReadBytes(const std::filesystem::path& path)
{
    // A file that cannot be opened gives an empty result, so two missing files would compare
    // equal. Callers must first assert that the files were written.
    std::ifstream file(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(file), {});
}

// Red rises from left to right, green from top to bottom and blue along the diagonal, each from 0
// to 255. Width and height must be at least 2, because the divisors are one less than each.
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

// The average distance per byte, on the 0 to 255 scale. The first buffer must not be empty, and
// the second must be at least as long.
double MeanDifference(const Bytes& a, const Bytes& b)
{
    double sum = 0;
    for (size_t i = 0; i < a.size(); ++i)
        sum += std::abs(int(a[i]) - int(b[i]));
    return sum / double(a.size());
}

} // namespace

// The quality is level * 100 / 12 with the fraction dropped: level 5 is 41.67 and gives 41, level
// 7 is 58.33 and gives 58.
TEST(JpegConversion, QualityLevels)
{
    const int expected[] = {0, 8, 16, 25, 33, 41, 50, 58, 66, 75, 83, 91, 100};
    for (int level = 0; level <= 12; ++level)
        EXPECT_EQ(JpegQualityForLevel(level), expected[level]) << level;
}

// The weights are 0.299, 0.587 and 0.114, and the fraction of the sum is dropped: full green is
// 149.685 and gives 149. Equal channels can lose one as well, so 128 becomes 127 and 1 becomes 0,
// while 255 stays. A version that rounds would fail here.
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
    // The second argument counts pixels, not bytes: 6 for the 18 bytes collected above.
    EXPECT_EQ(ConvertToGrey(rgb.data(), expected.size()), expected);
}

TEST(JpegConversion, SettingsLiveInTheProfile)
{
    MemoryProfile profile;
    // With nothing stored, the defaults are level 7 and colour on.
    EXPECT_EQ(LoadConvertSettings(profile).qualityLevel, 7);
    EXPECT_EQ(LoadConvertSettings(profile).colour, 1);
    // Both values differ from the defaults, so loading them back cannot succeed by falling back to
    // those.
    SaveConvertSettings(profile, ConvertSettings{11, 0});
    EXPECT_EQ(profile.GetProfileInt("Conv", "Qual", -1), 11);
    EXPECT_EQ(profile.GetProfileInt("Conv", "ColBW", -1), 0);
    EXPECT_EQ(LoadConvertSettings(profile).qualityLevel, 11);
    EXPECT_EQ(LoadConvertSettings(profile).colour, 0);
    // A stored level above the range is brought down to 12 on loading, not replaced by the
    // default.
    profile.WriteProfileInt("Conv", "Qual", 99);
    EXPECT_EQ(LoadConvertSettings(profile).qualityLevel, 12);
}

// The extension is replaced, or added where there is none, and a stored folder takes the place of
// the source's own. Looking for the last dot in the whole path would turn "/a.d/b" into "/a.jpg",
// so only the file name may be searched.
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
    for (bool colour : {true, false}) {
        const auto path = dir.File(colour ? "colour.jpg" : "grey.jpg");
        ASSERT_TRUE(WriteJpegFile(path.string(), rgb.data(), width, height, colour, 58));
        const auto decoded = DecodeWithDjpeg(path);
        ASSERT_TRUE(decoded) << path;
        EXPECT_EQ(decoded->width, width);
        EXPECT_EQ(decoded->height, height);
        EXPECT_EQ(decoded->components, colour ? 3 : 1);
    }
    // Nothing but the two pictures is left in the folder.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 2);
}

// The library takes a bitmap's blue-first pixels as they stand and writes the
// very file their red-first copy gives, in colour and in grey.
TEST(JpegWriter, BgrPixelsGiveTheSameFile)
{
    TempDir dir;
    const int width = 37, height = 21;
    const Bytes rgb = TestPattern(width, height);
    Bytes bgr = rgb;
    for (size_t i = 0; i < bgr.size(); i += 3)
        std::swap(bgr[i], bgr[i + 2]);
    for (bool colour : {true, false}) {
        const auto fromRgb = dir.File(colour ? "rgb.jpg" : "rgb-grey.jpg");
        const auto fromBgr = dir.File(colour ? "bgr.jpg" : "bgr-grey.jpg");
        ASSERT_TRUE(WriteJpegFile(fromRgb.string(), rgb.data(), width, height, colour, 58));
        ASSERT_TRUE(WriteJpegFile(fromBgr.string(), bgr.data(), width, height, colour, 58, PixelOrder::Bgr));
        EXPECT_EQ(ReadBytes(fromBgr), ReadBytes(fromRgb)) << (colour ? "colour" : "grey");
    }
    EXPECT_EQ(ConvertToGrey(bgr.data(), size_t(width) * height, PixelOrder::Bgr),
              ConvertToGrey(rgb.data(), size_t(width) * height));
}

TEST(JpegWriter, TopQualityStaysCloseToTheSource)
{
    TempDir dir;
    const int width = 64, height = 48;
    const Bytes rgb = TestPattern(width, height);
    const auto colour = dir.File("colour.jpg");
    const auto grey = dir.File("grey.jpg");
    ASSERT_TRUE(WriteJpegFile(colour.string(), rgb.data(), width, height, true, JpegQualityForLevel(12)));
    ASSERT_TRUE(WriteJpegFile(grey.string(), rgb.data(), width, height, false, JpegQualityForLevel(12)));
    const auto decodedColour = DecodeWithDjpeg(colour);
    const auto decodedGrey = DecodeWithDjpeg(grey);
    ASSERT_TRUE(decodedColour && decodedGrey);
    EXPECT_LT(MeanDifference(decodedColour->samples, rgb), 3.0);
    EXPECT_LT(MeanDifference(decodedGrey->samples, ConvertToGrey(rgb.data(), size_t(width) * height)), 1.0);
    // The lowest level still makes a picture, only a coarser one.
    const auto rough = dir.File("rough.jpg");
    ASSERT_TRUE(WriteJpegFile(rough.string(), rgb.data(), width, height, true, JpegQualityForLevel(0)));
    const auto decodedRough = DecodeWithDjpeg(rough);
    ASSERT_TRUE(decodedRough);
    EXPECT_GT(MeanDifference(decodedRough->samples, rgb), MeanDifference(decodedColour->samples, rgb));
}

TEST(JpegWriter, FailuresAreShownAndKeepTheTarget)
{
    TempDir dir;
    const Bytes rgb(3 * 65501, 100);
    const auto target = dir.WriteText("kept.jpg", "previous picture");

    // No pixels or no size: false and no message.
    for (const Result& refused : {WriteJpegFile(target.string(), nullptr, 1, 1, true, 58),
                                  WriteJpegFile(target.string(), rgb.data(), 0, 1, true, 58)}) {
        EXPECT_FALSE(refused);
        EXPECT_TRUE(refused.GetMessage().empty());
    }

    // The library refuses a width past its limit: its message, and back here.
    const Result tooWide = WriteJpegFile(target.string(), rgb.data(), 65501, 1, true, 58);
    EXPECT_FALSE(tooWide);
    EXPECT_EQ(tooWide.GetMessage(), "JPEG Fatal Error: Maximum supported image dimension is 65500 pixels");
    EXPECT_EQ(ReadFileText(target), "previous picture");
}

// Read-only and immutable files, links and permissions are POSIX matters.
#ifndef _WIN32
namespace {

// Sets or clears a file's immutable flag; false where the file system or
// the user's rights do not allow it.
bool SetImmutable(const std::filesystem::path& path, bool on)
{
    // Reading rights are enough to get and set the flags, and this opens folders as well as files.
    // O_NONBLOCK keeps the open from waiting on special files.
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    int flags = 0;
    bool done = ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
    // The new value is built from the flags just read, so the others stay as they are. If that
    // read failed, nothing is written, since flags would then hold no real state.
    done = done && ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    close(fd);
    return done;
}

// A folder or file nobody may change, not even root: read-only, and
// immutable where that can be set; the flag goes again at the end.
class Unchangeable {
public:
    explicit Unchangeable(std::filesystem::path path) : m_path(std::move(path))
    {
        // The mode has to change first, because an immutable file refuses chmod. Folders keep
        // their execute bit so that paths inside them can still be looked up.
        chmod(m_path.c_str(), std::filesystem::is_directory(m_path) ? 0555 : 0444);
        m_immutable = SetImmutable(m_path, true);
    }
    ~Unchangeable()
    {
        // The reverse order of the constructor: the flag goes first, or the chmod below would
        // fail. An object declared after its TempDir is destroyed before it, so the folder can be
        // changed again by the time it is cleaned up.
        if (m_immutable)
            SetImmutable(m_path, false);
        chmod(m_path.c_str(), 0755);
    }
    // A copy's destructor would unlock the path while the other object still counts on it.
    Unchangeable(const Unchangeable&) = delete;
    Unchangeable& operator=(const Unchangeable&) = delete;
    // Whether even this process is kept from changing what it holds.
    bool Holds() const { return m_immutable || geteuid() != 0; }
    // Whether it cannot even be replaced as a whole.
    bool IsImmutable() const { return m_immutable; }

private:
    std::filesystem::path m_path;
    // Remembers whether the flag was really set, which decides both the clean-up and what a test
    // may expect.
    bool m_immutable = false;
};

} // namespace

// A target that cannot be opened says why on the line after "Can't open".
TEST(JpegWriter, OpenFailuresGiveTheirCause)
{
    TempDir dir;
    const Bytes rgb(3 * 4, 100); // 2 x 2, made grey on the way
    std::filesystem::create_directories(dir.File("folder.jpg"));
    std::filesystem::create_directories(dir.File("locked"));
    const Unchangeable locked(dir.File("locked"));
    struct Case {
        std::string target;
        std::string cause;
    };
    std::vector<Case> cases = {
        {dir.File("folder.jpg").string(), "cannot write " + dir.File("folder.jpg").string() + ": it is a folder"},
        {dir.File("no/such/x.jpg").string(),
         "cannot create a temporary file beside " + dir.File("no/such/x.jpg").string() + ": No such file or directory"},
    };
    if (locked.Holds()) {
        cases.push_back({dir.File("locked/x.jpg").string(),
                         "cannot create a temporary file beside " + dir.File("locked/x.jpg").string() + ": "});
    }
    for (const Case& c : cases) {
        const Result written = WriteJpegFile(c.target, rgb.data(), 2, 2, false, 58);
        EXPECT_FALSE(written) << c.target;
        EXPECT_EQ(written.GetMessage().rfind("Can't open " + c.target + "\n" + c.cause, 0), 0u) << written.GetMessage();
    }
    EXPECT_TRUE(std::filesystem::is_empty(dir.File("folder.jpg")));
    EXPECT_TRUE(std::filesystem::is_empty(dir.File("locked")));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 2); // nothing left beside them
}

// A target that cannot be replaced at the end: the cause, the earlier file
// kept and no temporary file left.
TEST(JpegWriter, AReplaceThatFailsKeepsTheTarget)
{
    TempDir dir;
    const Bytes rgb(3 * 4, 100); // 2 x 2, made grey on the way
    const auto target = dir.WriteText("kept.jpg", "previous picture");
    const Unchangeable kept(target);
    if (!kept.IsImmutable())
        GTEST_SKIP() << "this file system cannot keep the target from being replaced";
    const Result written = WriteJpegFile(target.string(), rgb.data(), 2, 2, false, 58);
    EXPECT_FALSE(written);
    EXPECT_EQ(
        written.GetMessage().rfind("Can't write " + target.string() + "\ncannot replace " + target.string() + ": ", 0),
        0u)
        << written.GetMessage();
    EXPECT_EQ(ReadFileText(target), "previous picture");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 1);
}

// A write that fails on the way (a full disk: a link to /dev/full, which is
// written in place) stops the library too; the message gives the write's
// cause, not the library's guess at it.
TEST(JpegWriter, AFailedWriteGivesItsCause)
{
    if (!std::filesystem::exists("/dev/full"))
        GTEST_SKIP() << "no /dev/full here";
    TempDir dir;
    const auto target = dir.File("full.jpg");
    std::filesystem::create_symlink("/dev/full", target);
    const Bytes rgb = TestPattern(300, 300);
    const Result written = WriteJpegFile(target.string(), rgb.data(), 300, 300, true, 58);
    EXPECT_FALSE(written);
    EXPECT_EQ(written.GetMessage().rfind("Can't write " + target.string() + "\n", 0), 0u) << written.GetMessage();
    EXPECT_EQ(written.GetMessage().find("JPEG Fatal Error"), std::string::npos) << written.GetMessage();
}

TEST(JpegWriter, LinkedTargetGetsThePictureAndStaysALink)
{
    TempDir dir;
    std::filesystem::create_directories(dir.File("real"));
    const auto real = dir.WriteText("real/picture.jpg", "previous picture");
    const auto link = dir.File("link.jpg");
    std::filesystem::create_symlink(real, link);
    const Bytes rgb = TestPattern(8, 8);
    ASSERT_TRUE(WriteJpegFile(link.string(), rgb.data(), 8, 8, true, 58));
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    const auto decoded = DecodeWithDjpeg(real);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->width, 8);
}
#endif
