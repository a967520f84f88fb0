/*
 * Follows a metafile from its path and text through saving to reading back the script address it
 * names, then checks the playback functions that rely on it. Saving and viewing work on real files
 * in a temporary folder, while a recording launcher notes what would have been opened. The
 * recorded list is compared at the end of a test, so a refused file must not only return false but
 * also leave no entry. A pinned clock keeps the generation time the same between the expected and
 * the written text.
 */
#include "script/Metafile.h"
#include "base/FileLauncher.h"
#include "model/RecordKind.h"
#include "model/RecordRows.h"
#include "model/TimeValues.h"
#include "script/Playback.h"
#include "support/PinnedClock.h"
#include "support/RecordingLauncher.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <sstream>

// The folder comes from the published script, or from the document when nothing has been
// published, and the name always comes from the document. So /pub/demo.rp with show.rps gives
// /pub/show.ram, not demo.ram. Only the last extension is replaced, as show.v2.rps shows, and two
// empty paths give an empty result.
TEST(Metafile, PathLiesBesideTheLastScriptAndBearsTheDocumentName)
{
    struct Case {
        const char* published;
        const char* document;
        const char* expected;
    };
    // clang-format off
    const Case cases[] = {
        {"/pub/demo.rp", "/home/ann/show.rps",     "/pub/show.ram"},
        {"",             "/home/ann/show.rps",     "/home/ann/show.ram"},
        {"/pub/demo.rp", "/home/ann/show.v2.rps",  "/pub/show.v2.ram"},
        {"/pub/demo.rp", "/home/ann/noext",        "/pub/noext.ram"},
        {"",             "",                   ""},
    };
    // clang-format on
    for (const Case& c : cases)
        EXPECT_EQ(GetMetafilePath(c.published, c.document), c.expected) << c.published << " | " << c.document;
}

TEST(Metafile, LocalAndRemoteContent)
{
    // Has to be in place before the time is formatted: the expected text and both writes read the
    // clock separately, and a second passing between them would make the strings differ.
    const PinnedClock clock(1000000000);
    const std::string time = FormatGenerationTime();
    std::ostringstream local;
    EXPECT_TRUE(WriteMetafile(local, "/home/ann/show.rps", "/pub/demo.rp", PublishMode::Local));
    EXPECT_EQ(local.str(), "# Generated RealPix metafile\r\n# Time: " + time +
                               "\r\n# Source: /home/ann/show.rps\r\nfile:///pub/demo.rp\r\n");

    std::ostringstream remote;
    EXPECT_TRUE(WriteMetafile(remote, "/home/ann/show.rps", "s/pub/show/show.rp", PublishMode::Remote));
    EXPECT_EQ(remote.str(), "# Generated RealPix metafile\r\n# Time: " + time +
                                "\r\n# Source: /home/ann/show.rps\r\nrtsp://s/pub/show/show.rp\r\n");

    std::ostringstream failed;
    // The stream is already broken before the call, so a true result would mean that the writer
    // ignores the stream's state.
    failed.setstate(std::ios::badbit);
    EXPECT_FALSE(WriteMetafile(failed, "/home/ann/show.rps", "/pub/demo.rp", PublishMode::Local));
}

TEST(Metafile, SaveReplacesAndAFailedSaveKeepsTheOldFile)
{
    TempDir dir;
    const std::string path = dir.WriteText("show.ram", "old").string();
    EXPECT_TRUE(SaveMetafile(path, "/w/show.rps", "/pub/x.rp", PublishMode::Local));
    EXPECT_NE(ReadFileText(path).find("file:///pub/x.rp\r\n"), std::string::npos);
    EXPECT_FALSE(
        SaveMetafile(dir.File("no-such-folder/show.ram").string(), "/w/show.rps", "/x.rp", PublishMode::Local));
    // The successful save and the failed one both lie behind this count; show.ram must be the
    // single entry left.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 1) << "no temporary file left";
}

// Play looks only at whether the metafile exists, so the one-letter file is enough. ViewScript
// copies the script to realpix.xml in the given folder and opens that copy, leaving the published
// file itself unopened.
TEST(Playback, PlayAndViewScriptOpenOnlyExistingFiles)
{
    TempDir dir;
    RecordingLauncher launcher;
    const std::string metafile = dir.File("show.ram").string();
    EXPECT_FALSE(CanPlay(metafile));
    EXPECT_FALSE(Play(metafile, launcher));
    EXPECT_FALSE(Play("", launcher));
    dir.WriteText("show.ram", "x");
    EXPECT_TRUE(Play(metafile, launcher));

    // The closing tag stands after 10240 letters, so a copy that stops early loses it and fails
    // the comparison below.
    std::string script(10 * 1024, 'a');
    script += "\r\n</imfl>\r\n";
    const std::string published = dir.WriteText("demo.rp", script).string();
    std::filesystem::create_directory(dir.File("tmp"));
    const std::string tempFolder = dir.File("tmp").string();
    EXPECT_FALSE(ViewScript(dir.File("gone.rp").string(), launcher, tempFolder));
    // An older copy under the same name must be replaced in full, or the viewer would show the
    // previous script.
    dir.WriteText("tmp/realpix.xml", "an earlier copy");
    EXPECT_TRUE(ViewScript(published, launcher, tempFolder));
    EXPECT_EQ(ReadFileText(dir.File("tmp/realpix.xml")), script);
    // Two entries for five attempts: the missing metafile, the empty path and the missing script
    // never reached the launcher.
    EXPECT_EQ(launcher.opened, (std::vector<std::string>{metafile, dir.File("tmp/realpix.xml").string()}));
}

TEST(Playback, ViewScriptReplacesALinkPlantedUnderTheCopyName)
{
    TempDir dir;
    RecordingLauncher launcher;
    const std::string victim = dir.WriteText("victim.txt", "keep me").string();
    std::filesystem::create_directory(dir.File("tmp"));
    // The first argument is the file pointed to, the second the link. Writing through the link
    // would overwrite victim.txt, so ViewScript has to replace the directory entry itself; the two
    // reads below tell these outcomes apart.
    std::filesystem::create_symlink(victim, dir.File("tmp/realpix.xml"));
    const std::string published = dir.WriteText("demo.rp", "<imfl>\r\n</imfl>\r\n").string();
    EXPECT_TRUE(ViewScript(published, launcher, dir.File("tmp").string()));
    EXPECT_EQ(ReadFileText(victim), "keep me");
    EXPECT_EQ(ReadFileText(dir.File("tmp/realpix.xml")), "<imfl>\r\n</imfl>\r\n");
}

// Play finds the local script a metafile names: the last address line after
// "file://"; a server's address or a damaged file names none.
TEST(Metafile, LocalScriptIsTheLastFileAddress)
{
    // The last address decides even when it is no file: a file line followed by an rtsp line names
    // no local script. Before a drive letter the third slash is dropped, giving C:\pub\demo.rp,
    // while a Unix path keeps it. Lines may end in CRLF or LF. The last entry passes its length of
    // 9 because its leading zero byte would otherwise end the string at once.
    const struct {
        std::string content;
        const char* expected;
    } cases[] = {
        {"# Generated RealPix metafile\r\n# Time: x\r\n# Source: /w/show.rps\r\nfile:///pub/demo.rp\r\n",
         "/pub/demo.rp"},
        {"# Generated RealPix metafile\r\nfile:///C:\\pub\\demo.rp\r\n", "C:\\pub\\demo.rp"},
        {"file:///old.rp\nfile:///new.rp\n", "/new.rp"},
        {"# Source: /w/show.rps\r\nrtsp://server/pub/show/show.rp\r\n", ""},
        {"file:///pub/demo.rp\r\nrtsp://server/pub/show/show.rp\r\n", ""},
        {"# only comments\r\n", ""},
        {"", ""},
        {"file://", ""},
        {std::string("\0\xff\r\r\nfile", 9), ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GetMetafileLocalScript(c.content), c.expected) << c.content;
}

// The script file is never created, so reading returns the name without checking that the file is
// there; that check belongs to GetOwnPlayerScript. The space in the folder name has to survive the
// round trip.
TEST(Metafile, ReadsTheLocalScriptOfASavedMetafile)
{
    TempDir dir;
    const std::string metafile = dir.File("show.ram").string();
    const std::string script = dir.File("pub dir/demo.rp").string();
    ASSERT_TRUE(SaveMetafile(metafile, "/w/show.rps", script, PublishMode::Local));
    EXPECT_EQ(ReadMetafileLocalScript(metafile), script);
    EXPECT_EQ(ReadMetafileLocalScript(dir.File("none.ram").string()), "");
    dir.WriteText("big.ram", std::string(100 * 1024, '#'));
    EXPECT_EQ(ReadMetafileLocalScript(dir.File("big.ram").string()), "");
}

// Without the desktop's player, Play shows the local script the metafile
// names only while that file is there; otherwise the rows.
TEST(Playback, OwnPlayerShowsTheNamedLocalScriptWhenItIsThere)
{
    TempDir dir;
    const std::string script = dir.WriteText("demo.rp", "<imfl/>").string();
    // A folder exists under its name but can't be shown, so a bare existence check would wrongly
    // accept this case.
    std::filesystem::create_directories(dir.File("folder.rp"));
    struct Case {
        const char* what;
        std::string named; // the script the metafile names
        PublishMode mode;
        std::string shown;
    };
    const Case cases[] = {
        {"local script", script, PublishMode::Local, script},
        {"missing script", dir.File("gone.rp").string(), PublishMode::Local, ""},
        {"a folder", dir.File("folder.rp").string(), PublishMode::Local, ""},
        {"server script", "http://server/show/demo.rp", PublishMode::Remote, ""},
    };
    for (const Case& c : cases) {
        // Each case saves over the same metafile, so the answer has to come from the current
        // content.
        const std::string metafile = dir.File("show.ram").string();
        ASSERT_TRUE(SaveMetafile(metafile, "/w/show.rps", c.named, c.mode)) << c.what;
        EXPECT_EQ(GetOwnPlayerScript(metafile), c.shown) << c.what;
    }
    EXPECT_EQ(GetOwnPlayerScript(dir.File("none.ram").string()), "");
}

// View Picture opens the current row's picture file when it is there; a
// missing file, another kind of row or no row opens nothing.
TEST(Playback, ViewPictureOpensOnlyAnExistingPictureFile)
{
    TempDir dir;
    const std::string picture = dir.WriteText("b.jpg", "any bytes").string();
    RecordRows rows;
    rows.InsertRecordRow(RecordKind::JpegPicture, 10000, picture, kNoColor, "", DefaultStamp(), -1);
    rows.InsertRecordRow(RecordKind::JpegPicture, 10000, dir.File("gone.jpg").string(), kNoColor, "", DefaultStamp(),
                         -1);
    rows.InsertRecordRow(RecordKind::FirstPaletteColor, 10000, "", 0, "", DefaultStamp(), -1);
    RecordingLauncher launcher;
    // Rows 0 to 2 exist, so -1 and 3 lie just outside on either side. Row 1 names a missing file
    // and row 2 is a palette color without one, which leaves row 0 as the sole success and the
    // single launcher entry.
    for (int row : {-1, 0, 1, 2, 3}) {
        rows.SetCurrentRow(row);
        EXPECT_EQ(ViewPicture(rows, launcher), row == 0) << "row " << row;
    }
    EXPECT_EQ(launcher.opened, std::vector<std::string>{picture});
}
