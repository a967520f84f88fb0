/*
 * Publishes a slide show as a web page folder and compares the folder, and what lies beside it,
 * with what should be there. Each test builds a WebShow, which lays out two pictures and a
 * document in its own TempDir, and most then call Publish more than once, so that a later run
 * meets the page an earlier one wrote. The page keeps a list of its files in .slidewright-page,
 * and that list decides what a later run may replace or remove.
 */
#include "cli/CliRun.h"
#include "model/RecordKind.h"
#include "model/SlidewrightDoc.h"
#include "support/RecordingPrompt.h"
#include "support/Succeeded.h"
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
    TempDir dir;
    std::string document;
    fs::path a;
    fs::path b;
    // Only a path: the constructor does not create this folder, so the first Publish starts
    // without one.
    fs::path page;

    WebShow()
    {
        fs::create_directory(dir.File("pictures"));
        a = dir.File("pictures/my pic#1.jpg");
        b = dir.File("pictures/meadow.jpg");
        // Real picture data is needed, because publishing copies only files it recognises as
        // pictures. SW_SOURCE_DIR has to be a string literal, since the compiler joins it to the
        // rest of the path.
        fs::copy_file(SW_SOURCE_DIR "/tests/preview/data/sunrise.jpg", a);
        fs::copy_file(SW_SOURCE_DIR "/tests/preview/data/meadow.jpg", b);
        RecordingPrompt prompt;
        // The document object ends with the constructor, so the tests and the command share
        // nothing but the saved file.
        CSlidewrightDoc doc(prompt);
        doc.OnNewDocument();
        doc.SetRecords({MakeRecord(JpegPicture, 2000, a.string()), MakeRecord(CrossFade, 1000),
                        MakeRecord(JpegPicture, 2000, b.string())});
        document = dir.File("show.rps").string();
        EXPECT_TRUE(Succeeded(doc.OnSaveDocument(document)));
        page = dir.File("page");
    }

    // The target is the same folder on every call; a test that needs another one calls RunTool
    // itself.
    CliRun Publish() const { return RunTool({"publish", document, "--web", page.string()}); }
};

// What publishing left beside the page: only the page and the show's own files.
std::vector<std::string> Beside(const WebShow& show)
{
    // FolderNames also gives names that begin with a dot, so a working copy such as
    // .page.new-abc123 would make the comparison fail.
    return FolderNames(show.dir.Path());
}

} // namespace

// Checks a first publishing from the summary line down to the bytes of a picture. FolderNames
// gives sorted names, while the page's list has its own order: script, page, player, then the
// pictures in record order.
TEST(WebPublish, WritesThePageThePlayerTheScriptAndThePictures)
{
    WebShow show;
    const CliRun run = show.Publish();
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(run.out, "published " + show.page.string() + " (index.html, show.rp, 2 pictures copied, 0 unchanged)\n");
    EXPECT_EQ(FolderNames(show.page),
              (std::vector<std::string>{".slidewright-page", "image", "index.html", "realpix.js", "show.rp"}));
    // The page's list of what it wrote.
    EXPECT_EQ(ReadFileText(show.page / ".slidewright-page"),
              "Slidewright web page files\nshow.rp\nindex.html\nrealpix.js\nimage/my pic#1.jpg\nimage/meadow.jpg\n");
    EXPECT_EQ(ReadFileText(show.page / "realpix.js"), std::string(GetWebPlayer()));
    // The remote form of the script, the one the page embeds.
    const std::string script = ReadFileText(show.page / "show.rp");
    // In the reference the blank becomes %20 and the # becomes %23, since a bare # would begin a
    // fragment in a URL. On disk and in the page's list the picture keeps its plain name.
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
    fs::copy_file(SW_SOURCE_DIR "/tests/preview/data/meadow.jpg", show.a, fs::copy_options::overwrite_existing);
    // The time is pushed 5 seconds on, so that the change shows even where file times are coarse
    // and the copy falls close to the first run.
    fs::last_write_time(show.a, fs::last_write_time(show.a) + std::chrono::seconds(5));
    const CliRun run = show.Publish();
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_NE(run.out.find("1 pictures copied, 1 unchanged"), std::string::npos) << run.out;
    EXPECT_EQ(ReadFileBytes(show.page / "image/my pic#1.jpg"), ReadFileBytes(show.a));
    EXPECT_EQ(ReadFileBytes(show.page / "image/meadow.jpg"), ReadFileBytes(show.b));
    // A third run with nothing changed copies nothing, so the picture copied by the second run now
    // counts as current.
    EXPECT_NE(show.Publish().out.find("0 pictures copied, 2 unchanged"), std::string::npos);
    EXPECT_EQ(Beside(show), (std::vector<std::string>{"page", "pictures", "show.rps"}));
}

// The second picture's source is removed, so the run fails while a complete earlier page exists.
// That page must keep its text and both pictures, meadow.jpg included, and no working copy may
// stay beside it.
TEST(WebPublish, AFailureLeavesTheEarlierPageWhole)
{
    WebShow show;
    ASSERT_EQ(show.Publish().code, 0);
    const std::string before = ReadFileText(show.page / "index.html");
    fs::remove(show.b);
    const CliRun run = show.Publish();
    EXPECT_EQ(run.code, 1);
    EXPECT_NE(run.err.find("cannot copy picture " + show.b.string()), std::string::npos) << run.err;
    EXPECT_EQ(ReadFileText(show.page / "index.html"), before);
    EXPECT_EQ(FolderNames(show.page / "image"), (std::vector<std::string>{"meadow.jpg", "my pic#1.jpg"}));
    EXPECT_EQ(Beside(show), (std::vector<std::string>{"page", "pictures", "show.rps"}));
}

// Only what an earlier page listed is replaced: a folder holding anything
// else is refused, naming the first such file, and keeps all of it.
TEST(WebPublish, NeverTouchesFilesThePageDidNotWrite)
{
    WebShow show;
    ASSERT_EQ(show.Publish().code, 0);
    const std::string refusal = " holds files this page did not write (";
    const std::string advice = "); choose an empty folder or the page's own\n";
    // The second field is the name the message gives. An unknown folder stands for all it holds,
    // so originals/hills.jpg is reported as originals; image is the page's own folder, so a
    // strange file in it is given with its path.
    const struct {
        const char* file;
        const char* named;
    } planted[] = {
        {"show.rps", "show.rps"},
        {"originals/hills.jpg", "originals"},
        {"image/mine.png", "image/mine.png"},
        {".hidden", ".hidden"},
    };
    for (const auto& plant : planted) {
        // The parent may exist already, as the page and its image folder do; create_directories
        // then does nothing.
        fs::create_directories((show.page / plant.file).parent_path());
        show.dir.WriteText("page/" + std::string(plant.file), "mine");
        const CliRun run = show.Publish();
        EXPECT_EQ(run.code, 1) << plant.file;
        EXPECT_EQ(run.err, "slidewright-cli: " + show.page.string() + refusal + plant.named + advice);
        EXPECT_EQ(ReadFileText(show.page / plant.file), "mine");
        // The file goes first, because remove takes a folder only when it is empty. Where there is
        // no originals folder, the second call just returns false. The page is back to its own
        // files before the next case.
        fs::remove(show.page / plant.file);
        fs::remove(show.page / "originals");
    }
    // With the planted files gone the same folder is accepted again, so a refusal has no lasting
    // effect.
    EXPECT_EQ(show.Publish().code, 0);

    // A folder without a list is another's, even with a page's own
    // index.html in it; a listed name that is a folder or a link is no file
    // the page wrote.
    const fs::path other = show.dir.File("other");
    fs::create_directory(other);
    fs::copy_file(show.page / "index.html", other / "index.html");
    show.dir.WriteText("other/cv.pdf", "mine");
    const CliRun unlisted = RunTool({"publish", show.document, "--web", other.string()});
    EXPECT_EQ(unlisted.code, 1);
    EXPECT_NE(unlisted.err.find(other.string() + refusal + "cv.pdf" + advice), std::string::npos) << unlisted.err;
    EXPECT_EQ(FolderNames(other), (std::vector<std::string>{"cv.pdf", "index.html"}));
    // realpix.js is on the page's list, yet as a link it is refused. Writing through the link
    // would reach the document it points to.
    fs::remove(show.page / "realpix.js");
    fs::create_symlink(show.dir.File("show.rps"), show.page / "realpix.js");
    EXPECT_NE(show.Publish().err.find(refusal + "realpix.js"), std::string::npos);
    EXPECT_TRUE(fs::exists(show.dir.File("show.rps")));
}

// What a killed run left beside the folder goes when it is ours by its name
// and list; only its listed files go, and nothing else is touched.
TEST(WebPublish, RemovesCopiesAKilledRunLeftAndNothingElse)
{
    // Plants folders of three kinds: one holding only files on its list, which goes whole; one
    // holding a file its list lacks, which stays with that file; and folders without a list, which
    // stay.
    WebShow show;
    const fs::path left = show.dir.File(".page.new-abc123");
    fs::create_directories(left / "image");
    show.dir.WriteText(".page.new-abc123/.slidewright-page", "Slidewright web page files\nindex.html\nimage/a.jpg\n");
    show.dir.WriteText(".page.new-abc123/index.html", "left");
    show.dir.WriteText(".page.new-abc123/image/a.jpg", "left");
    const fs::path kept = show.dir.File(".page.new-def456");
    fs::create_directories(kept / "image");
    show.dir.WriteText(".page.new-def456/.slidewright-page", "Slidewright web page files\nindex.html\n");
    show.dir.WriteText(".page.new-def456/index.html", "left");
    show.dir.WriteText(".page.new-def456/notes.txt", "mine");
    // An index.html alone does not make a folder ours, not even under a name that begins with
    // .page.new-; the last of the three belongs to another page by its name as well.
    for (const char* name : {".page.new-unlisted", ".page.new-ghi789", ".other.new-abc123"}) {
        fs::create_directory(show.dir.File(name));
        show.dir.WriteText(std::string(name) + "/index.html", "mine");
    }
    ASSERT_EQ(show.Publish().code, 0);
    EXPECT_FALSE(fs::exists(left));
    // The listed index.html and the empty image folder are gone, while the unlisted notes.txt
    // keeps its folder in place.
    EXPECT_EQ(FolderNames(kept), (std::vector<std::string>{"notes.txt"}));
    EXPECT_EQ(Beside(show), (std::vector<std::string>{".other.new-abc123", ".page.new-def456", ".page.new-ghi789",
                                                      ".page.new-unlisted", "page", "pictures", "show.rps"}));
}

// Where two folders cannot be exchanged, the folder stays and takes the new
// files one by one; an earlier page's files the new one lacks go.
TEST(WebPublish, TheFallbackKeepsTheFolderInPlace)
{
    WebShow show;
    ASSERT_EQ(show.Publish().code, 0);
    show.dir.WriteText("page/image/old.jpg", "earlier");
    std::string list = ReadFileText(show.page / ".slidewright-page");
    // The extra picture must be on the list too. Unlisted, it would make the run refuse the folder
    // instead of removing the file.
    show.dir.WriteText("page/.slidewright-page", list + "image/old.jpg\n");
    const auto folder = fs::status(show.page);
    setenv("SLIDEWRIGHT_TEST_SWAP", "move", 1);
    const CliRun run = show.Publish();
    // Cleared before the ASSERT, which returns from the test on failure and would leave the
    // variable set for the tests that follow.
    unsetenv("SLIDEWRIGHT_TEST_SWAP");
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(fs::status(show.page).permissions(), folder.permissions());
    // The list was read before old.jpg was added to it, so equality shows that the entry went
    // along with the file.
    EXPECT_EQ(ReadFileText(show.page / ".slidewright-page"), list);
    EXPECT_EQ(FolderNames(show.page / "image"), (std::vector<std::string>{"meadow.jpg", "my pic#1.jpg"}));
    EXPECT_EQ(ReadFileBytes(show.page / "image/meadow.jpg"), ReadFileBytes(show.b));
    EXPECT_EQ(Beside(show), (std::vector<std::string>{"page", "pictures", "show.rps"}));
}

// Only pictures are copied: a record naming a text file, or a link to one,
// is refused by name, the rest goes, and the run ends with exit 1.
TEST(WebPublish, CopiesOnlyPictures)
{
    WebShow show;
    const fs::path text = show.dir.WriteText("notes.jpg", "root:x:0:0");
    const fs::path link = show.dir.File("pictures/link.jpg");
    // Both names end in .jpg, so the name cannot give them away, and the link leads to the same
    // text by another path.
    fs::create_symlink(text, link);
    RecordingPrompt prompt;
    CSlidewrightDoc doc(prompt);
    doc.OnNewDocument();
    // The two refused files stand between the two good pictures, so the copy of the last one shows
    // that a refusal does not end the copying.
    doc.SetRecords({MakeRecord(JpegPicture, 2000, show.a.string()), MakeRecord(JpegPicture, 1000, text.string()),
                    MakeRecord(JpegPicture, 1000, link.string()), MakeRecord(JpegPicture, 2000, show.b.string())});
    ASSERT_TRUE(doc.OnSaveDocument(show.document));
    const CliRun run = show.Publish();
    EXPECT_EQ(run.code, 1);
    EXPECT_NE(run.out.find("2 pictures copied"), std::string::npos) << run.out;
    // Each refusal gives the path as the record has it, so the link appears under its own name.
    for (const fs::path& refused : {text, link})
        EXPECT_NE(run.err.find("slidewright-cli: " + refused.string() + " is not a JPEG, GIF or PNG picture\n"),
                  std::string::npos)
            << run.err;
    EXPECT_EQ(FolderNames(show.page / "image"), (std::vector<std::string>{"meadow.jpg", "my pic#1.jpg"}));
}

// The first case combines --to with --web, which exclude each other; the second leaves out the
// document. Each must end with exit 2 and a message that names its own cause, and the help must
// mention the --web option.
TEST(WebPublish, UsageErrors)
{
    WebShow show;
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
