/*
 * Publishes a show as a web page folder and checks its contents: the page, the player script, the
 * show's script and copies of the pictures. Each test builds its own show in a temporary folder
 * and compares file names and bytes after one or more runs. Repeated runs must copy only what
 * changed, and a failed run must leave the earlier page as it was. Several tests also list the
 * folder around the page, where a work folder or backup left behind would show up.
 */
#include "cli/CliRun.h"
#include "model/RecordKind.h"
#include "model/SlidewrightDoc.h"
#include "support/RecordingPrompt.h"
#include "support/TempDir.h"
#include "web/WebPage.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

namespace fs = std::filesystem;
using namespace RecordKind;

namespace {

// Two real pictures, one with a blank and a "#" in its name, in a cross fade.
struct WebShow {
    // Declared first and so destroyed last: the other members are paths inside this folder.
    TempDir dir;
    std::string document;
    fs::path a;
    fs::path b;
    fs::path page;

    WebShow()
    {
        fs::create_directory(dir.File("pictures"));
        // A blank and a "#" can't stand as they are in a reference, so this name shows whether the
        // script encodes them and the copied file doesn't.
        a = dir.File("pictures/my pic#1.jpg");
        b = dir.File("pictures/meadow.jpg");
        fs::copy_file(SW_SOURCE_DIR "/tests/preview/data/sunrise.jpg", a);
        fs::copy_file(SW_SOURCE_DIR "/tests/preview/data/meadow.jpg", b);
        RecordingPrompt prompt;
        CSlidewrightDoc doc(prompt);
        doc.OnNewDocument();
        doc.SetRecords({MakeRecord(JpegPicture, 2000, a.string()), MakeRecord(CrossFade, 1000),
                        MakeRecord(JpegPicture, 2000, b.string())});
        document = dir.File("show.rps").string();
        // A constructor can't hold GoogleTest's fatal assertions, so a failed save is reported and
        // the test goes on.
        EXPECT_TRUE(doc.OnSaveDocument(document)) << doc.GetLastError();
        // Only the path is set. The folder doesn't exist yet, and the first run has to create it.
        page = dir.File("page");
    }

    CliRun Publish() const { return RunTool({"publish", document, "--web", page.string()}); }
};

// What publishing left beside the page: only the page and the show's own files.
std::vector<std::string> Beside(const WebShow& show)
{
    return FolderNames(show.dir.Path());
}

} // namespace

TEST(WebPublish, WritesThePageThePlayerTheScriptAndThePictures)
{
    WebShow show;
    const CliRun run = show.Publish();
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(run.out, "published " + show.page.string() + " (index.html, show.rp, 2 pictures copied, 0 unchanged)\n");
    EXPECT_EQ(FolderNames(show.page), (std::vector<std::string>{"image", "index.html", "realpix.js", "show.rp"}));
    EXPECT_EQ(ReadFileText(show.page / "realpix.js"), std::string(GetWebPlayer()));
    // The remote form of the script, the one the page embeds.
    const std::string script = ReadFileText(show.page / "show.rp");
    // In the script the blank becomes %20 and the "#" becomes %23, as an unencoded "#" would begin
    // a fragment.
    EXPECT_NE(script.find("name=\"image/my%20pic%231.jpg\""), std::string::npos) << script;
    const std::string page = ReadFileText(show.page / "index.html");
    EXPECT_NE(page.find("name=\"image/my%20pic%231.jpg\""), std::string::npos);
    EXPECT_EQ(page.find("<imfl>"), std::string::npos) << "the script is embedded escaped";
    // Each picture under the name the script's reference decodes to.
    EXPECT_EQ(FolderNames(show.page / "image"), (std::vector<std::string>{"meadow.jpg", "my pic#1.jpg"}));
    EXPECT_EQ(ReadFileBytes(show.page / "image/my pic#1.jpg"), ReadFileBytes(show.a));
    EXPECT_EQ(Beside(show), (std::vector<std::string>{"page", "pictures", "show.rps"}));
}

TEST(WebPublish, AgainCopiesOnlyPicturesWhoseSizeOrTimeChanged)
{
    WebShow show;
    ASSERT_EQ(show.Publish().code, 0);
    // The picture gets other contents under the same name, so its copy in the page is out of date.
    fs::copy_file(SW_SOURCE_DIR "/tests/preview/data/meadow.jpg", show.a, fs::copy_options::overwrite_existing);
    // Moves the time on by five seconds, so the change is seen even where the file system keeps
    // times too coarsely to tell the two writes apart.
    fs::last_write_time(show.a, fs::last_write_time(show.a) + std::chrono::seconds(5));
    const CliRun run = show.Publish();
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_NE(run.out.find("1 pictures copied, 1 unchanged"), std::string::npos) << run.out;
    EXPECT_EQ(ReadFileBytes(show.page / "image/my pic#1.jpg"), ReadFileBytes(show.a));
    EXPECT_EQ(ReadFileBytes(show.page / "image/meadow.jpg"), ReadFileBytes(show.b));
    // A third run with nothing changed finds both copies up to date, including the one just
    // replaced, so a copy has to compare as equal to its source afterwards.
    EXPECT_NE(show.Publish().out.find("0 pictures copied, 2 unchanged"), std::string::npos);
    EXPECT_EQ(Beside(show), (std::vector<std::string>{"page", "pictures", "show.rps"}));
}

TEST(WebPublish, AFailureLeavesTheEarlierPageWhole)
{
    WebShow show;
    ASSERT_EQ(show.Publish().code, 0);
    const std::string before = ReadFileText(show.page / "index.html");
    // The source is deleted while its copy from the first run stays in the page, so the next run
    // fails on this picture.
    fs::remove(show.b);
    const CliRun run = show.Publish();
    EXPECT_EQ(run.code, 1);
    EXPECT_NE(run.err.find("cannot copy picture " + show.b.string()), std::string::npos) << run.err;
    EXPECT_EQ(ReadFileText(show.page / "index.html"), before);
    // The copy of the deleted picture must still be there, since the earlier page refers to it.
    EXPECT_EQ(FolderNames(show.page / "image"), (std::vector<std::string>{"meadow.jpg", "my pic#1.jpg"}));
    EXPECT_EQ(Beside(show), (std::vector<std::string>{"page", "pictures", "show.rps"}));
}

TEST(WebPublish, NeverReplacesAFolderOfOtherFiles)
{
    WebShow show;
    // A folder with a file of the user's and no page in it: publishing must refuse it rather than
    // replace what it holds.
    fs::create_directory(show.page);
    show.dir.WriteText("page/notes.txt", "mine");
    const CliRun run = show.Publish();
    EXPECT_EQ(run.code, 1);
    EXPECT_NE(run.err.find("no web page published by Slidewright"), std::string::npos) << run.err;
    EXPECT_EQ(FolderNames(show.page), (std::vector<std::string>{"notes.txt"}));
}

TEST(WebPublish, UsageErrors)
{
    WebShow show;
    // Each case pairs a command line with words its message must contain, as code 2 alone wouldn't
    // tell which mistake was found.
    const struct {
        std::vector<std::string> args;
        const char* says;
    } cases[] = {
        {{"publish", show.document, "--web", show.page.string(), "--to", "x.rp"}, "not for publishing with --web"},
        {{"publish", "--web", show.page.string()}, "expected one document"},
    };
    for (const auto& c : cases) {
        const CliRun run = RunTool(c.args);
        EXPECT_EQ(run.code, 2) << c.says;
        EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
    }
    EXPECT_NE(RunTool({"publish", "--help"}).out.find("--web FOLDER"), std::string::npos);
}
