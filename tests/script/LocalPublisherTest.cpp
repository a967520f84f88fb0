#include "ScriptTestSupport.h"

#include "script/LocalPublisher.h"
#include "script/PublishingDocument.h"
#include "support/FileSizeLimit.h"
#include "support/RecordingPrompt.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace fs = std::filesystem;
using namespace RecordKind;

namespace {

// Keeps everything in public members, so a test can alter rows or reset flags between two
// publishes. The setter marks the document modified even when the path is unchanged. A test that
// finds modified still false after publishing therefore knows the setter was not called at all.
class TestDocument : public PublishingDocument {
public:
    const RecordRows& GetRows() const override { return rows; }
    ScriptDocument GetScriptDocument() const override { return script; }
    std::string GetPublishedScript() const override { return published; }
    void SetPublishedScript(const std::string& path) override
    {
        published = path;
        modified = true;
    }

    RecordRows rows;
    ScriptDocument script = MakeDocument();
    std::string published;
    bool modified = false;
};

class LocalPublishing : public testing::Test {
protected:
    // The pictures hold plain text, yet publishing raises no question about them: it needs the
    // files to be accessible, not to be real JPEGs. The pub folder has to be made here because
    // publishing into a folder that doesn't exist fails.
    void SetUp() override
    {
        a = dir.WriteText("a.jpg", "not really a picture").string();
        b = dir.WriteText("b.jpg", "not really a picture").string();
        fs::create_directory(dir.File("pub"));
        document.script.pathName = dir.File("show.rps").string();
        document.rows = MakeRows({{JpegPicture, 10000, a}, {CrossFade, 8000}, {JpegPicture, 10000, b}});
    }

    // Prompt and publisher are new for each call, so questions, wroteScript and result describe
    // the latest call alone. A test that publishes twice has to check the first outcome before the
    // second call replaces it.
    bool Publish(const std::string& path, bool answer = true, ScriptSettings settings = ScriptSettings{})
    {
        RecordingPrompt prompt;
        prompt.yes = answer;
        LocalPublisher publisher(document, prompt, settings);
        const bool published = publisher.Publish(path);
        wroteScript = publisher.WroteScript();
        result = publisher.GetResult().GetMessage();
        questions = prompt.questions;
        // Holds for failed writes too: their message comes back through GetResult, not as an error
        // or info prompt.
        EXPECT_TRUE(prompt.errors.empty() && prompt.infos.empty());
        return published;
    }

    TempDir dir;
    std::string a, b;
    TestDocument document;
    std::vector<std::string> questions;
    bool wroteScript = false;
    std::string result;
};

} // namespace

TEST_F(LocalPublishing, WritesScriptAndMetafileAndSetsThePublishedPath)
{
    const std::string target = dir.File("pub/show.rp").string();
    ASSERT_TRUE(Publish(target));
    EXPECT_TRUE(wroteScript);
    EXPECT_TRUE(questions.empty());
    EXPECT_EQ(document.published, target);
    EXPECT_TRUE(document.modified);
    // The folder was empty before, so there is no earlier script to back up and show.bak must be
    // absent.
    EXPECT_EQ(FolderNames(dir.File("pub")), (std::vector<std::string>{"show.ram", "show.rp"}));

    const std::string script = ReadFileText(target);
    // Searching backwards from position 0 can match only at the very start, which makes this a
    // "begins with" check.
    EXPECT_EQ(script.rfind("<imfl>\r\n", 0), 0u);
    EXPECT_NE(script.find("name=\"file://" + a + "\"/>\r\n"), std::string::npos);
    EXPECT_NE(script.find(Comment("   ", "show.rp - 0 error(s), 0 warning(s)")), std::string::npos);
    const std::string metafile = ReadFileText(dir.File("pub/show.ram"));
    EXPECT_NE(metafile.find("# Source: " + document.script.pathName + "\r\nfile://" + target + "\r\n"),
              std::string::npos);

    // Again to the same path: not modified by itself, the earlier script is the backup.
    document.modified = false;
    // Occupies the backup name beforehand, so the check below also proves that an existing backup
    // is replaced by the script from the first publish.
    dir.WriteText("pub/show.bak", "older backup");
    ASSERT_TRUE(Publish(target));
    EXPECT_FALSE(document.modified);
    EXPECT_EQ(ReadFileText(dir.File("pub/show.bak")), script);
    EXPECT_EQ(FolderNames(dir.File("pub")), (std::vector<std::string>{"show.bak", "show.ram", "show.rp"}));
}

TEST_F(LocalPublishing, BackupNames)
{
    // Only a final .rp of the file name, in either case, gives way to .bak; other names get .bak
    // appended. Thus x.rpx becomes x.rpx.bak because the whole extension counts, and /pub.rp/show
    // becomes /pub.rp/show.bak because a folder's extension is not the file's.
    const struct {
        const char* script;
        const char* backup;
    } names[] = {
        {"/pub/show.rp", "/pub/show.bak"},
        {"/pub/show.RP", "/pub/show.bak"},
        {"/pub/show.txt", "/pub/show.txt.bak"},
        {"/pub/site.www/a", "/pub/site.www/a.bak"},
        {"/pub/ab", "/pub/ab.bak"},
        {"/pub/x.rpx", "/pub/x.rpx.bak"},
        {"/pub.rp/show", "/pub.rp/show.bak"},
        {"show", "show.bak"},
    };
    for (const auto& name : names)
        EXPECT_EQ(LocalPublisher::GetBackupPath(name.script), name.backup) << name.script;

    // A name without .rp keeps its backup in its own folder; a file beside
    // that folder named as the cut would give stays as it was.
    dir.WriteText("pub/show.txt", "an earlier text");
    ASSERT_TRUE(Publish(dir.File("pub/show.txt").string()));
    EXPECT_EQ(ReadFileText(dir.File("pub/show.txt.bak")), "an earlier text");
    EXPECT_NE(ReadFileText(dir.File("pub/show.txt")).find("<imfl>"), std::string::npos);
    fs::create_directory(dir.File("site.www"));
    // Cutting three characters from "site.www/a" without looking at the extension would leave
    // "site.ww", and the backup would land on this file outside the target folder. Its unchanged
    // text shows that the backup went to site.www/a.bak.
    dir.WriteText("site.ww.bak", "not a backup");
    dir.WriteText("site.www/a", "an earlier script");
    ASSERT_TRUE(Publish(dir.File("site.www/a").string()));
    EXPECT_EQ(ReadFileText(dir.File("site.ww.bak")), "not a backup");
    EXPECT_EQ(ReadFileText(dir.File("site.www/a.bak")), "an earlier script");
}

TEST_F(LocalPublishing, EnablingProposedNameAndFolder)
{
    // Publishing needs both a document path and a count above zero; either one alone is not
    // enough.
    EXPECT_FALSE(LocalPublisher::CanPublish("", 3));
    EXPECT_FALSE(LocalPublisher::CanPublish("/w/show.rps", 0));
    EXPECT_TRUE(LocalPublisher::CanPublish("/w/show.rps", 1));
    EXPECT_EQ(LocalPublisher::GetInitialFolder("/pub/site/show.rp"), "/pub/site");
    EXPECT_EQ(LocalPublisher::GetInitialFolder(""), "");
    EXPECT_EQ(LocalPublisher::ProposeScriptName("show.rps"), "show");
    // Only the last extension is dropped, so earlier dots stay in the name. An empty name falls
    // back to "script", as the last check shows.
    EXPECT_EQ(LocalPublisher::ProposeScriptName("my.show.rps"), "my.show");
    EXPECT_EQ(LocalPublisher::ProposeScriptName("show"), "show");
    EXPECT_EQ(LocalPublisher::ProposeScriptName(""), "script");
}

// Runs each picture twice, first answering No and then Yes. The No run must come first, while pub
// is still empty, because it has to prove that neither a file nor a document change results from
// it.
TEST_F(LocalPublishing, NoToAPictureQuestionWritesNothing)
{
    const std::string unc = "\\\\server\\share\\a.jpg";
    const std::string missing = dir.File("gone.jpg").string();
    struct Case {
        // A UNC path that can't be reached raises two questions in turn, first about access and
        // then about the player. A No to the first ends publishing, so one question is recorded; a
        // Yes leads on to the second. A missing local file raises the access question alone.
        std::string picture;
        std::vector<std::string> questionsOnNo;
        int questionsOnYes;
    };
    const std::string inaccessible =
        "The image source file\n'" + unc + "'\nisn't accessible.\n\nDo you still want to continue?";
    const std::string uncQuestion = "The UNC file reference\n'" + unc +
                                    "',\nisn't accessible to the RealOnePlayer.\n\nDo you still want to continue?";
    const std::vector<Case> cases = {
        {unc, {inaccessible}, 2},
        {missing, {"The image source file\n'" + missing + "'\nisn't accessible.\n\nDo you still want to continue?"}, 1},
    };
    for (const Case& c : cases) {
        document.rows = MakeRows({{JpegPicture, 10000, c.picture}});
        // The Yes run of the previous case set both fields, so without this reset the checks after
        // a No would see its leftovers.
        document.published.clear();
        document.modified = false;
        const std::string target = dir.File("pub/unc.rp").string();
        EXPECT_FALSE(Publish(target, false));
        EXPECT_EQ(questions, c.questionsOnNo);
        EXPECT_TRUE(FolderNames(dir.File("pub")).empty());
        EXPECT_FALSE(document.modified);
        EXPECT_EQ(document.published, "");

        EXPECT_TRUE(Publish(target, true));
        EXPECT_EQ(static_cast<int>(questions.size()), c.questionsOnYes);
        if (c.questionsOnYes == 2) {
            EXPECT_EQ(questions[1], uncQuestion);
        }
        EXPECT_NE(ReadFileText(target).find("name=\"file:///" + c.picture.substr(c.picture[0] == '/' ? 1 : 0)),
                  std::string::npos);
        // Empties pub for the next case, whose No run expects no entries there.
        fs::remove_all(dir.File("pub"));
        fs::create_directory(dir.File("pub"));
    }
}

TEST_F(LocalPublishing, GenRamOffLeavesAnEarlierMetafileAlone)
{
    dir.WriteText("pub/show.ram", "earlier metafile");
    ScriptSettings settings;
    // With 0 the metafile step is left out: show.ram is neither rewritten nor deleted, while the
    // script is still published.
    settings.genRAM = 0;
    ASSERT_TRUE(Publish(dir.File("pub/show.rp").string(), true, settings));
    EXPECT_EQ(ReadFileText(dir.File("pub/show.ram")), "earlier metafile");
    EXPECT_EQ(FolderNames(dir.File("pub")), (std::vector<std::string>{"show.ram", "show.rp"}));
}

TEST(PictureCollection, DistinctPathsInFirstAppearanceOrder)
{
    // The record kind decides what counts as a picture, not the presence of a path: the FadeIn row
    // carries one and is still left out. Paths are compared with case, so a.jpg and A.jpg are two
    // entries, while the repeated a.jpg adds none.
    RecordRows rows = MakeRows({{JpegPicture, 1000, "/p/a.jpg"},
                                {FirstPaletteColor},
                                {PngPicture, 1000, "/p/b.png"},
                                {JpegPicture, 1000, "/p/a.jpg"},
                                {JpegPicture, 1000, "/p/A.jpg"},
                                {FadeIn, 1000, "/p/link.jpg"}});
    const PictureList pictures = CollectPictures(rows);
    EXPECT_EQ(pictures.GetPaths(), (std::vector<std::string>{"/p/a.jpg", "/p/b.png", "/p/A.jpg"}));
    // Handles start at 1 in order of first appearance, which leaves 0 free to mean that the path
    // is not in the list.
    EXPECT_EQ(pictures.GetHandle("/p/b.png"), 2);
    EXPECT_EQ(pictures.GetHandle("/p/link.jpg"), 0);
    ASSERT_EQ(pictures.GetTransferTimes().size(), 3u);
    EXPECT_TRUE(IsDefaultStamp(pictures.GetTransferTimes()[0]));

    EXPECT_EQ(FindUncPicture(pictures), "");
    PictureList unc;
    unc.Add("/p/x.jpg", DefaultStamp());
    unc.Add("\\\\server\\x.jpg", DefaultStamp());
    EXPECT_EQ(FindUncPicture(unc), "\\\\server\\x.jpg");
    // Neither file exists, so the first one in list order is returned. The UNC search above passes
    // over that entry because it looks at the form of the path.
    EXPECT_EQ(FindInaccessiblePicture(unc), "/p/x.jpg");
}

// The return value and WroteScript answer different questions: false from Publish stands for a No
// from the user, while a failed write shows in WroteScript and the result message. Callers need
// both to know whether a script is there.
TEST_F(LocalPublishing, AScriptThatCannotBeWrittenIsNotReportedAsWritten)
{
    // Not a question: Publish answers true, but the document keeps its path.
    const std::string target = dir.File("no-such-folder/show.rp").string();
    EXPECT_TRUE(Publish(target));
    EXPECT_FALSE(wroteScript);
    EXPECT_EQ(result, "cannot create a temporary file beside " + target + ": No such file or directory");
    EXPECT_EQ(document.published, "");
    EXPECT_FALSE(document.modified);
    EXPECT_FALSE(fs::exists(target));
}

TEST_F(LocalPublishing, AScriptCutShortLeavesTheEarlierScriptInPlace)
{
    const std::string target = dir.File("pub/show.rp").string();
    dir.WriteText("pub/show.rp", "the earlier script");
    // Enough records that the script outgrows a small file size limit, as on a full disk.
    for (int i = 0; i < 400; ++i)
        document.rows.InsertRecordRow(JpegPicture, 10000, a, kNoColor, "", DefaultStamp(), -1);

    bool published = false;
    {
        // The limit lasts only for this block, so the reads and checks afterwards run without it.
        // That is why published is declared outside.
        const FileSizeLimit limit(4096);
        // Turning the metafile off keeps show.ram out of the picture, so the folder listing below
        // depends on the script write alone.
        published = Publish(target, true, ScriptSettings{.genRAM = 0});
    }

    EXPECT_TRUE(published);
    EXPECT_FALSE(wroteScript);
    // The old script survives because the new text goes to a temporary file first; the target is
    // touched only once that file is complete.
    EXPECT_EQ(ReadFileText(target), "the earlier script");
    EXPECT_EQ(FolderNames(dir.File("pub")), (std::vector<std::string>{"show.rp"})); // no backup, no temporary
}
