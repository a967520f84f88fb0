// The Windows examples of the formats, as written: drive paths, backslashes,
// CR LF, the registry. Built and run only in the Windows build, under Wine,
// where Z: is the root folder.

#include "../script/ScriptTestSupport.h"
#include "base/SaveFile.h"
#include "base/WholeFile.h"
#include "model/SlidewrightDoc.h"
#include "model/TimeValues.h"
#include "platform/RegistryProfile.h"
#include "script/Metafile.h"
#include "script/PathText.h"
#include "support/PinnedClock.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <sstream>

// Checks path splitting, metafile text, script output, file saving and stored settings against
// exact expected values for drive-letter paths. The path, metafile and script cases compare
// strings held in memory, while the saving case works on real files in a temporary folder and the
// last case writes settings before it reads them back. Each test builds its own input, so none
// needs another to have run first.
TEST(WindowsExamples, PathsSplitAtEitherSeparator)
{
    EXPECT_EQ(GetPathSeparator(), '\\');
    EXPECT_EQ(GetPathFileName("C:\\pics\\a.jpg"), "a.jpg");
    EXPECT_EQ(GetPathFolder("C:\\pics\\a.jpg"), "C:\\pics");
    EXPECT_EQ(GetPathFileName("C:/pics/b.jpg"), "b.jpg");
    // With nothing after the last separator there is no file name to cut out, and the whole path
    // comes back, not an empty string.
    EXPECT_EQ(GetPathFileName("C:\\pics\\"), "C:\\pics\\");
    EXPECT_EQ(GetLocalFileUrl("C:\\pics\\a.jpg"), "file:///C:\\pics\\a.jpg");
    // The folder comes from the first path and the base name from the second, so D:\pub and show
    // give D:\pub\show.ram. An empty first path falls back to the second one's folder.
    EXPECT_EQ(GetMetafilePath("D:\\pub\\demo.rp", "C:\\work\\show.rps"), "D:\\pub\\show.ram");
    EXPECT_EQ(GetMetafilePath("", "C:\\work\\show.rps"), "C:\\work\\show.ram");
}

TEST(WindowsExamples, MetafileOfALocalAndARemotePublishing)
{
    // The generation time is part of the output, so the clock must stay pinned while the expected
    // text is formatted and the metafile written.
    const PinnedClock clock(1000000000);
    const std::string time = FormatGenerationTime();
    std::ostringstream local;
    ASSERT_TRUE(WriteMetafile(local, "C:\\work\\show.rps", "D:\\pub\\demo.rp", PublishMode::Local));
    EXPECT_EQ(local.str(), "# Generated RealPix metafile\r\n# Time: " + time +
                               "\r\n# Source: C:\\work\\show.rps\r\nfile:///D:\\pub\\demo.rp\r\n");
    EXPECT_EQ(GetMetafileLocalScript(local.str()), "D:\\pub\\demo.rp");
    std::ostringstream remote;
    ASSERT_TRUE(WriteMetafile(remote, "C:\\work\\show.rps", "s/pub/show/show.rp", PublishMode::Remote));
    EXPECT_NE(remote.str().find("\r\nrtsp://s/pub/show/show.rp\r\n"), std::string::npos);
}

TEST(WindowsExamples, ScriptNamesLocalPicturesByTheirDrivePaths)
{
    ScriptDocument document = MakeDocument(320, 240);
    document.pathName = "C:\\work\\demo.rps";
    ScriptSettings settings = QuietSettings();
    settings.indent = 3;
    settings.timeFormat = 1;
    const std::string script = RunScript(MakeRows({{RecordKind::JpegPicture, 10000, "C:\\pics\\a.jpg"},
                                                   {RecordKind::CrossFade, 8000},
                                                   {RecordKind::JpegPicture, 10000, "C:\\pics\\b.jpg"}}),
                                         document, settings);
    // Handles follow row order. The first picture gets a wipe of zero duration at 0 though no row
    // asks for one, and the crossfade starts at 10000, once the first picture's 10000 has run, and
    // targets picture 2.
    EXPECT_NE(script.find("\r\n\r\n   <image handle=\"1\" name=\"file:///C:\\pics\\a.jpg\"/>\r\n"
                          "   <image handle=\"2\" name=\"file:///C:\\pics\\b.jpg\"/>\r\n\r\n"
                          "   <wipe start=\"0\" type=\"normal\" direction=\"right\" duration=\"0\" target=\"1\"/>\r\n"
                          "   <crossfade start=\"10000\" duration=\"8000\" target=\"2\"/>\r\n"),
              std::string::npos)
        << script;
    EXPECT_EQ(script.find("\r\r"), std::string::npos);
}

// Saving writes the bytes as they are (no CR LF translation), replaces the
// target in one step and keeps a backup beside it.
TEST(WindowsExamples, SavingReplacesInOneStepWithTheBytesAsGiven)
{
    TempDir dir;
    const std::string target = dir.WriteText("show.rp", "earlier\r\n").string();
    SaveFile file(target);
    ASSERT_TRUE(file.Open());
    ASSERT_TRUE(file.Write(std::string_view("line\r\nnext\n")));
    ASSERT_TRUE(file.CommitKeepingBackup(dir.File("show.bak").string()));
    // The bare LF after "next" shows translation, since a text-mode write would turn it into CR
    // LF.
    EXPECT_EQ(ReadFileText(target), "line\r\nnext\n");
    EXPECT_EQ(ReadFileText(dir.File("show.bak")), "earlier\r\n");
    // The zero byte in the middle checks that the length, not a terminator, decides how much is
    // written.
    EXPECT_TRUE(WriteFileReplacing(target, std::vector<std::uint8_t>{'\n', 0, '\r'}));
    EXPECT_EQ(ReadFileBytes(target), (std::vector<std::uint8_t>{'\n', 0, '\r'}));
    std::size_t files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path()))
        files += entry.is_regular_file() ? 1 : 0;
    // The two files are the target and show.bak; the second save replaced the target and added
    // nothing.
    EXPECT_EQ(files, 2u) << "no temporary file is left";

    FileHandle handle;
    EXPECT_EQ(OpenRegularFile(dir.Path().string(), handle).GetMessage(),
              "cannot open " + dir.Path().string() + ": it is a folder");
}

TEST(WindowsExamples, RegistryProfileKeepsNumbersAndTexts)
{
    RegistryProfile profile;
    profile.WriteProfileInt("WindowsTest", "Number", 42);
    profile.WriteProfileString("WindowsTest", "Text", "C:\\pub\\demo.rp");
    EXPECT_EQ(profile.GetProfileInt("WindowsTest", "Number", 0), 42);
    EXPECT_EQ(profile.GetProfileString("WindowsTest", "Text", ""), "C:\\pub\\demo.rp");
    // A value stored as a number can also be read as text, in decimal digits.
    EXPECT_EQ(profile.GetProfileString("WindowsTest", "Number", ""), "42");
    EXPECT_EQ(profile.GetProfileInt("WindowsTest", "Absent", 7), 7);
    EXPECT_EQ(profile.GetProfileString("NoSuchSection", "Absent", "none"), "none");
}
