/*
 * Drives the script and publish commands through RunTool and checks the exit code, the two output
 * streams and the files left on disk. SaveExample writes a small document into a TempDir, a
 * command runs on that path, and PublishedScriptOf reopens the document to see which published
 * path was stored in it. The steps share the files on disk and, where a test needs settings, a
 * MemoryProfile, so a later run works on what an earlier one left. Exit 0 means done, 1 a command
 * that failed or warned, 2 wrong usage.
 */
#include "base/MemoryProfile.h"
#include "base/UserPrompt.h"
#include "cli/CliRun.h"
#include "model/RecordKind.h"
#include "model/SlidewrightDoc.h"
#include "model/SummaryInfo.h"
#include "support/PictureFixtures.h"
#include "support/RecordingPrompt.h"
#include "support/Succeeded.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace fs = std::filesystem;
using namespace RecordKind;

namespace {

// The worked example as a saved document: JPEG a, cross fade, JPEG b; 320 x 240.
std::string SaveExample(const TempDir& dir, const std::string& name, const std::string& a = "/srv/pics/a.jpg",
                        const std::string& b = "/srv/pics/b.jpg")
{
    RecordingPrompt prompt;
    CSlidewrightDoc document(prompt);
    document.OnNewDocument();
    document.GetSummaryInfo()->SetAuthor("");
    // The lengths add up to 10000 + 8000 + 10000 = 28000 milliseconds, with the cross fade
    // starting at 10000, when the first picture's time ends. The script tests do not create the
    // default pictures, and the command still succeeds for them.
    document.SetRecords(
        {MakeRecord(JpegPicture, 10000, a), MakeRecord(CrossFade, 8000), MakeRecord(JpegPicture, 10000, b)});
    // These settings come out in the script's head: width 320, height 240 and background 0,
    // written as #000000.
    PlayerSettings player;
    player.width = 320;
    player.height = 240;
    player.background = 0;
    document.SetPlayer(player);
    const std::string path = dir.File(name).string();
    // EXPECT and not ASSERT, because a fatal assertion returns void and does not compile in a
    // function with a result. After a failed save the path is therefore still returned.
    EXPECT_TRUE(Succeeded(document.OnSaveDocument(path)));
    return path;
}

// Opens the file in a new document, so the answer is what was saved on disk and not what a command
// held in memory. A document that was never published gives an empty string.
std::string PublishedScriptOf(const std::string& path)
{
    RecordingPrompt prompt;
    CSlidewrightDoc document(prompt);
    EXPECT_TRUE(Succeeded(document.OnOpenDocument(path)));
    return document.GetPublishedScript();
}

// Builds one report line of the script: the text is padded to 72 characters, which makes 84 with
// the indent and the comment marks. "Slidewright v. 1.9 report:" has 26 characters and gets 46
// blanks. A text longer than 72 would be cut by resize. The three leading blanks are fixed, so the
// helper fits only the default indent.
std::string Comment(const std::string& text)
{
    std::string body = text;
    body.resize(72, ' ');
    return "   <!-- " + body + " -->\r\n";
}

} // namespace

// Fixes the whole output, line ends and blank lines included, so a change to the script's layout
// shows up here. Verbose is 0 because the detailed report names the document's path, which depends
// on the temporary folder and could not stand in a constant.
TEST(ScriptVerb, PrintsTheWorkedExampleByteForByte)
{
    TempDir dir;
    const std::string path = SaveExample(dir, "demo.rps");
    const CliRun run = RunTool({"script", path, "--verbose", "0"});
    ASSERT_EQ(run.code, 0) << run.err;
    // Handles count from 1 in record order. The first picture comes in by a wipe of duration 0 at
    // time 0; the cross fade then starts at 10000, lasts 8000 and brings in handle 2, whose own
    // 10000 end the show at 28000. The report names demo.rp, which is the document's demo.rps with
    // the script's extension.
    const std::string expected =
        "<imfl>\r\n\r\n   <head\r\n      bitrate=\"40000\"\r\n"
        "      timeformat=\"milliseconds\"\r\n      width=\"320\"\r\n      height=\"240\"\r\n"
        "      background-color=\"#000000\"\r\n      duration=\"28000\"\r\n   />\r\n\r\n"
        "   <image handle=\"1\" name=\"file:///srv/pics/a.jpg\"/>\r\n"
        "   <image handle=\"2\" name=\"file:///srv/pics/b.jpg\"/>\r\n\r\n"
        "   <wipe start=\"0\" type=\"normal\" direction=\"right\" duration=\"0\" target=\"1\"/>\r\n"
        "   <crossfade start=\"10000\" duration=\"8000\" target=\"2\"/>\r\n\r\n" +
        Comment("Slidewright v. 1.9 report:") + Comment("demo.rp - 0 error(s), 0 warning(s)") + "\r\n</imfl>\r\n";
    EXPECT_EQ(run.out, expected);
}

// Runs the same document three times: with no profile, with a profile that changes three settings,
// then with options that contradict this profile. A value taken from the wrong place would show in
// the indent, the time format or the report.
TEST(ScriptVerb, SettingsComeFromOptionsThenProfileThenDefaults)
{
    TempDir dir;
    const std::string path = SaveExample(dir, "demo.rps");

    // No profile at all: 3, milliseconds, verbose, names.
    const CliRun defaults = RunTool({"script", path});
    ASSERT_EQ(defaults.code, 0) << defaults.err;
    EXPECT_NE(defaults.out.find("\r\n   <head\r\n"), std::string::npos);
    EXPECT_NE(defaults.out.find("Presentation sequence:"), std::string::npos);
    EXPECT_NE(defaults.out.find("Source: " + path), std::string::npos);

    MemoryProfile profile;
    // All three values differ from the defaults, so a profile that was not read could not pass.
    profile.WriteProfileInt("Script", "Indent", 0);
    profile.WriteProfileInt("Script", "TimeFormat", 0);
    profile.WriteProfileInt("Script", "Verbose", 0);
    const CliRun fromProfile = RunTool({"script", path}, &profile);
    ASSERT_EQ(fromProfile.code, 0) << fromProfile.err;
    // With indent 0 the head and its attributes both start at the left margin. Time format 0 gives
    // dd:hh:mm:ss.xyz where 1 gives milliseconds.
    EXPECT_NE(fromProfile.out.find("\r\n<head\r\nbitrate=\"40000\"\r\ntimeformat=\"dd:hh:mm:ss.xyz\""),
              std::string::npos);
    EXPECT_EQ(fromProfile.out.find("Presentation sequence:"), std::string::npos);

    const CliRun overridden =
        RunTool({"script", path, "--indent", "10", "--time-format", "1", "--remote", "--name", "show.rp"}, &profile);
    ASSERT_EQ(overridden.code, 0) << overridden.err;
    // Each level adds the indent once: with 10, the head stands after 10 blanks and its attributes
    // after 20.
    EXPECT_NE(overridden.out.find("\r\n          <head\r\n                    bitrate=\"40000\"\r\n"
                                  "                    timeformat=\"milliseconds\""),
              std::string::npos);
    // --remote reduces /srv/pics/b.jpg to its file name under image/, and --name puts show.rp into
    // the report in place of demo.rp.
    EXPECT_NE(overridden.out.find("<image handle=\"2\" name=\"image/b.jpg\"/>"), std::string::npos);
    EXPECT_NE(overridden.out.find("show.rp - 0 error(s), 0 warning(s)"), std::string::npos);
}

// The document exists for the usage cases, so a missing file cannot be the cause of their exit 2.
// The indents 11 and -1 lie just outside the accepted 0 to 10. A well-formed command for an absent
// document gives 1 instead.
TEST(ScriptVerb, WrongUsageAndMissingDocuments)
{
    TempDir dir;
    const std::string path = SaveExample(dir, "demo.rps");
    // clang-format off
    const std::vector<std::vector<std::string>> usage = {
        {"script"},
        {"script", path, "--indent", "11"},
        {"script", path, "--indent", "-1"},
        {"script", path, "--time-format", "2"},
        {"script", path, "--verbose", "yes"},
        {"script", path, "--use-names"},
        {"script", path, "--colour"},
        {"script", path, path},
    };
    // clang-format on
    for (const auto& args : usage) {
        const CliRun run = RunTool(args);
        EXPECT_EQ(run.code, 2) << args.back();
        // Wrong usage leaves standard output empty, so a caller that redirects it into a file does
        // not take a message for a script.
        EXPECT_TRUE(run.out.empty());
    }
    const CliRun missing = RunTool({"script", dir.File("gone.rps").string()});
    EXPECT_EQ(missing.code, 1);
    EXPECT_NE(missing.err.find("cannot open"), std::string::npos);
}

// Follows one document through three runs on the same target: a first one that writes script and
// metafile and stores the path, a repeat, and one with the metafile switched off.
TEST(PublishVerb, PublishesAndSavesTheNewPublishedPath)
{
    TempDir dir;
    // The pictures must exist and look like pictures: a missing one raises a question, and a file
    // that is no picture makes the command exit 1.
    const std::string a = dir.WriteText("a.jpg", PictureText("a.jpg", "x")).string();
    const std::string b = dir.WriteText("b.jpg", PictureText("b.jpg", "x")).string();
    const std::string path = SaveExample(dir, "show.rps", a, b);
    // The target's folder has to be there first; publishing into a missing one ends with exit 1.
    fs::create_directory(dir.File("pub"));
    const std::string target = dir.File("pub/show.rp").string();

    const CliRun first = RunTool({"publish", path, "--to", target});
    ASSERT_EQ(first.code, 0) << first.err;
    EXPECT_NE(ReadFileText(target).find("name=\"file://" + a + "\"/>\r\n"), std::string::npos);
    EXPECT_TRUE(fs::exists(dir.File("pub/show.ram")));
    EXPECT_EQ(PublishedScriptOf(path), target);

    // The same path again: the earlier script becomes the backup, the document is not saved.
    const auto saved = ReadFileBytes(path);
    // Both copies are taken after the first run, because that run changed the document itself by
    // storing the published path.
    const std::string script = ReadFileText(target);
    const CliRun second = RunTool({"publish", path, "--to", target});
    ASSERT_EQ(second.code, 0) << second.err;
    EXPECT_EQ(ReadFileText(dir.File("pub/show.bak")), script);
    EXPECT_EQ(ReadFileBytes(path), saved);

    // GenRAM off in the profile: no metafile.
    MemoryProfile profile;
    profile.WriteProfileInt("Script", "GenRAM", 0);
    // The metafile of the earlier runs is still there and would hide the effect of the setting.
    fs::remove(dir.File("pub/show.ram"));
    ASSERT_EQ(RunTool({"publish", path, "--to", target}, &profile).code, 0);
    EXPECT_FALSE(fs::exists(dir.File("pub/show.ram")));
}

// The first picture does not exist and the second is a network path. Without --yes the question
// about the first ends the run, before a file is written or the document saved. With --yes the
// question text still goes to standard error, but the run continues and writes the script.
TEST(PublishVerb, AQuestionAnsweredNoStopsAndSaysWhich)
{
    TempDir dir;
    const std::string path = SaveExample(dir, "show.rps", dir.File("gone.jpg").string(), "\\\\server\\share\\b.jpg");
    fs::create_directory(dir.File("pub"));
    const auto saved = ReadFileBytes(path);

    const CliRun refused = RunTool({"publish", path, "--to", dir.File("pub/show.rp").string()});
    EXPECT_EQ(refused.code, 1);
    EXPECT_NE(refused.err.find("publishing stopped: the question 'The image source file '" +
                               dir.File("gone.jpg").string() + "' isn't accessible."),
              std::string::npos)
        << refused.err;
    EXPECT_TRUE(fs::is_empty(dir.File("pub")));
    EXPECT_EQ(ReadFileBytes(path), saved);

    const CliRun accepted = RunTool({"publish", path, "--to", dir.File("pub/show.rp").string(), "--yes"});
    ASSERT_EQ(accepted.code, 0) << accepted.err;
    EXPECT_NE(accepted.err.find("isn't accessible to the RealOnePlayer."), std::string::npos);
    EXPECT_TRUE(fs::exists(dir.File("pub/show.rp")));
}

// Separates bad arguments, exit 2, from good arguments with a target that cannot be used, exit 1.
// The runs of the second kind pass --yes, so that a question about the absent pictures does not
// stop them before the target is looked at.
TEST(PublishVerb, WrongUsageAndUnusableTargets)
{
    TempDir dir;
    const std::string path = SaveExample(dir, "show.rps");
    EXPECT_EQ(RunTool({"publish", path}).code, 2);
    EXPECT_EQ(RunTool({"publish", path, "--to"}).code, 2);
    EXPECT_EQ(RunTool({"publish", path, "--to", "x.rp", "--force"}).code, 2);
    const CliRun mixed = RunTool({"publish", path, "--to", "x.rp", "--server", "h"});
    EXPECT_EQ(mixed.code, 2);
    EXPECT_NE(mixed.err.find("'--server' is for publishing with --remote"), std::string::npos) << mixed.err;
    const CliRun noFolder = RunTool({"publish", path, "--to", dir.File("none/show.rp").string(), "--yes"});
    EXPECT_EQ(noFolder.code, 1);
    EXPECT_NE(noFolder.err.find("does not exist"), std::string::npos);

    // A folder as the target: refused, the folder and a file named like its
    // backup stay as they were.
    fs::create_directory(dir.File("pub"));
    dir.WriteText("pub/keep.txt", "kept");
    dir.WriteText(".bak", "not a backup");
    const CliRun folder = RunTool({"publish", path, "--to", dir.File("pub").string(), "--yes"});
    EXPECT_EQ(folder.code, 1);
    EXPECT_NE(folder.err.find(dir.File("pub").string() + " is not a regular file"), std::string::npos) << folder.err;
    EXPECT_EQ(ReadFileText(dir.File("pub/keep.txt")), "kept");
    EXPECT_EQ(ReadFileText(dir.File(".bak")), "not a backup");
    // A refused target is not stored as the published path either.
    EXPECT_EQ(PublishedScriptOf(path), "");
}

// The run passes --yes, so an unanswered question cannot be what stops it. The empty folder and
// the empty published path show that the player attributes are checked before the first write.
TEST(PublishVerb, PlayDimWithoutBitrateStopsBeforeWriting)
{
    TempDir dir;
    const std::string a = dir.WriteText("a.jpg", PictureText("a.jpg", "x")).string();
    const std::string path = SaveExample(dir, "show.rps", a, a);
    fs::create_directory(dir.File("pub"));
    MemoryProfile profile;
    profile.WriteProfileInt("Editor", "PlayDim", 1);
    const CliRun stopped = RunTool({"publish", path, "--to", dir.File("pub/show.rp").string(), "--yes"}, &profile);
    EXPECT_EQ(stopped.code, 1);
    EXPECT_NE(stopped.err.find("player attributes"), std::string::npos) << stopped.err;
    EXPECT_TRUE(fs::is_empty(dir.File("pub")));
    EXPECT_EQ(PublishedScriptOf(path), "");

    // Without PlayDim the same document publishes.
    profile.WriteProfileInt("Editor", "PlayDim", 0);
    // The profile was changed in place, so this run differs from the stopped one in the PlayDim
    // value alone.
    EXPECT_EQ(RunTool({"publish", path, "--to", dir.File("pub/show.rp").string(), "--yes"}, &profile).code, 0);
}

// The local script names pictures where they are; a record naming a text
// file, or a link to one, is named in a warning, and the command exits 1.
TEST(PublishVerb, WarnsOfFilesThatAreNoPictures)
{
    TempDir dir;
    const std::string text = dir.WriteText("passwd.jpg", "root:x:0:0").string();
    const std::string link = dir.File("link.jpg").string();
    fs::create_symlink(text, link);
    const std::string path = SaveExample(dir, "show.rps", text, link);
    const std::string target = dir.File("show.rp").string();
    const CliRun run = RunTool({"publish", path, "--to", target});
    EXPECT_EQ(run.code, 1);
    // The whole stream is compared: one line for each record, in record order, and no other
    // message. Exit 1 does not mean here that nothing was done, since the script is written and
    // its path stored.
    EXPECT_EQ(run.err, "slidewright-cli: " + text + " is not a JPEG, GIF or PNG picture\n" +
                           "slidewright-cli: " + link + " is not a JPEG, GIF or PNG picture\n");
    // The script names the link itself, not the file it points to.
    EXPECT_NE(ReadFileText(target).find("name=\"file://" + link + "\"/>\r\n"), std::string::npos);
    EXPECT_EQ(PublishedScriptOf(path), target);
}
