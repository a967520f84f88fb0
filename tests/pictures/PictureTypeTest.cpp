/*
 * Checks that a file counts as a JPEG, GIF or PNG when its extension and its first bytes agree,
 * and that folders, missing files and FIFOs are refused. The type tests write short files into a
 * TempDir and put the path to the three type functions; the GIF tests write whole animations and
 * count their frames. Counting depends on the name too, so a GIF under another extension has 0
 * frames.
 */
#include "pictures/PictureType.h"
#include "pictures/BitmapReader.h"
#include "pictures/GifFrames.h"
#include "pictures/PictureInfo.h"
#include "pictures/PictureSize.h"
#include "support/PictureFixtures.h"
#include "support/TempDir.h"
#include "support/WatchedFifo.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// Used under several extensions in kTypeCases, where the name alone then decides: photo.jpe is
// accepted, photo.jfif is not.
const Bytes kJpegHead = {0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x10};
// One byte longer than the signature that has to match: short.png stops after seven of these bytes
// and is refused, and half.png has eight bytes of which the first four are right.
const Bytes kPngHead = {0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0x00};

// One file to write and the answers expected of the three type functions; at most one of them is
// true in a row.
struct TypeCase {
    const char* name;
    Bytes head;
    bool jpeg, gif, png;
};

// clang-format off
const TypeCase kTypeCases[] = {
    {"photo.JPG",  kJpegHead,                      true,  false, false},
    {"photo.jpeg", kJpegHead,                      true,  false, false},
    {"photo.jpe",  kJpegHead,                      true,  false, false},
    {"photo.jfif", kJpegHead,                      false, false, false},
    {"x.gif",      kJpegHead,                      false, false, false},
    {"noext",      kJpegHead,                      false, false, false},
    {"a.GIF",      {'G', 'I', 'F', '8', '9', 'a'}, false, true,  false},
    {"three.gif",  {'G', 'I', 'F'},                false, true,  false},
    {"a.gif",      {'G', 'I'},                     false, false, false},
    {"pic.Png",    kPngHead,                       false, false, true},
    {"half.png",   {0x89, 0x50, 0x4E, 0x47, 0, 0, 0, 0}, false, false, false},
    {"short.png",  {0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A}, false, false, false},
    {"my.pics/x",  kPngHead,                       false, false, false},
    {"empty.jpg",  {},                             false, false, false},
};
// clang-format on

} // namespace

TEST(PictureType, ExtensionAndFirstBytesDecideTogether)
{
    TempDir dir;
    // The row my.pics/x has its only dot in the folder's name, which must not pass for an
    // extension.
    std::filesystem::create_directories(dir.File("my.pics"));
    for (const TypeCase& c : kTypeCases) {
        const std::string path = dir.Write(c.name, c.head).string();
        EXPECT_EQ(IsJpegFile(path), c.jpeg) << c.name;
        EXPECT_EQ(IsGifFile(path), c.gif) << c.name;
        EXPECT_EQ(IsPngFile(path), c.png) << c.name;
    }
}

TEST(PictureType, FoldersAndMissingFilesAreNoPictures)
{
    TempDir dir;
    // These names would pass for pictures, so the refusal has to come from what stands at the
    // path.
    std::filesystem::create_directories(dir.File("pics.gif"));
    std::filesystem::create_directories(dir.File("shots.jpg"));
    EXPECT_FALSE(IsGifFile(dir.File("pics.gif").string()));
    EXPECT_FALSE(IsJpegFile(dir.File("shots.jpg").string()));
    EXPECT_FALSE(IsPngFile(dir.File("missing.png").string()));
    EXPECT_FALSE(IsJpegFile(""));
    EXPECT_EQ(GetGifFrameCount(dir.File("pics.gif").string()), 0);
}

// A FIFO named as a picture is no picture, and no test waits on it for a writer.
TEST(PictureType, FifosAreNoPicturesAndAreNotWaitedOn)
{
    TempDir dir;
    for (const char* name : {"wait.jpg", "wait.gif", "wait.png", "wait.bmp"}) {
        const WatchedFifo fifo(dir.File(name));
        const std::string path = fifo.Path().string();
        int width = 9, height = 9;
        // While the answers are false the || goes on to the end, so the three functions have each
        // tried the FIFO, whatever its extension.
        EXPECT_FALSE(IsJpegFile(path) || IsGifFile(path) || IsPngFile(path)) << name;
        EXPECT_FALSE(GetPictureSize(path, width, height)) << name;
        EXPECT_EQ(CountGifFrames(path), 0) << name;
        EXPECT_EQ(GetPictureInfo(path), "") << name;
        CBitmapReader reader;
        EXPECT_FALSE(reader.ReadBitmap(path, width, height)) << name;
        EXPECT_EQ(reader.GetStatus(), "Can't open file for reading :\n" + path);
        // Asked last, so that it covers the calls above, which have had the same FIFO by then.
        EXPECT_FALSE(fifo.WasWaitedOn()) << name;
    }
}

TEST(PictureType, FileExtensionIsTheTextAfterTheLastDot)
{
    // The case is kept, and a dot at the end gives the same empty text as no dot.
    EXPECT_EQ(GetFileExtension("/a/photo.Tar.JPG"), "JPG");
    EXPECT_EQ(GetFileExtension("/a/photo"), "");
    EXPECT_EQ(GetFileExtension("/a/photo."), "");
}

TEST(GifFrames, TwoFramesMakeAnAnimation)
{
    TempDir dir;
    // The last argument is the number of frames; one and two stand on either side of the border
    // for an animation.
    WriteGif(dir.File("one.gif"), 8, 6, 1);
    WriteGif(dir.File("two.gif"), 8, 6, 2);
    WriteGif(dir.File("five.gif"), 8, 6, 5);
    EXPECT_EQ(GetGifFrameCount(dir.File("one.gif").string()), 1);
    EXPECT_FALSE(IsGifAnimation(dir.File("one.gif").string()));
    EXPECT_EQ(GetGifFrameCount(dir.File("two.gif").string()), 2);
    EXPECT_TRUE(IsGifAnimation(dir.File("two.gif").string()));
    EXPECT_EQ(GetGifFrameCount(dir.File("five.gif").string()), 5);
}

TEST(GifFrames, NameTestComesFirstAndBrokenFilesCountWholeFrames)
{
    TempDir dir;
    WriteGif(dir.File("anim.gif"), 8, 6, 3);
    std::filesystem::copy_file(dir.File("anim.gif"), dir.File("anim.png"));
    EXPECT_EQ(GetGifFrameCount(dir.File("anim.png").string()), 0);

    // Cut inside the third frame: two whole frames remain.
    Bytes bytes = ReadFileBytes(dir.File("anim.gif"));
    bytes.resize(bytes.size() - 8);
    dir.Write("cut.gif", bytes);
    EXPECT_EQ(GetGifFrameCount(dir.File("cut.gif").string()), 2);

    // The signature and one byte more: the file ends before a first frame could start.
    dir.Write("header.gif", Bytes{'G', 'I', 'F', '8', '9', 'a', 1});
    EXPECT_EQ(GetGifFrameCount(dir.File("header.gif").string()), 0);
}
