/*
 * Checks the render and lint verbs on small scripts: single frames, videos and the messages for
 * faulty input. WriteScript builds the usual clip in a TempDir, RunTool runs a verb on it, and the
 * test looks at the exit code, the two output streams and the files left behind. Videos are made
 * by the ffmpeg that PATH leads to, so some tests install a shell script with WriteFakeFfmpeg and
 * point PATH at it with EnvironmentScope. That scope has to be open before RunTool is called.
 */
#include "cli/CliRun.h"
#include "support/TempDir.h"

#include <QImage>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

// The path is joined from adjacent literals, so SW_SOURCE_DIR has to be defined as a quoted
// string.
const std::string kData = SW_SOURCE_DIR "/tests/preview/data";

// An 80 x 60 clip: sunrise.jpg fades in over 1 s, then meadow.jpg wipes in.
std::string WriteScript(const TempDir& dir, const std::string& extra = "")
{
    const std::string script =
        "<imfl>\n"
        "<head width=\"80\" height=\"60\" duration=\"2000\" bitrate=\"1\" timeformat=\"milliseconds\"/>\n"
        "<image handle=\"1\" name=\"" +
        kData +
        "/sunrise.jpg\"/>\n"
        "<image handle=\"2\" name=\"" +
        kData +
        "/meadow.jpg\"/>\n"
        "<fadein start=\"0\" duration=\"1000\" target=\"1\"/>\n"
        "<wipe type=\"normal\" direction=\"right\" start=\"1000\" duration=\"1000\" target=\"2\"/>\n" +
        extra + "</imfl>\n";
    return dir.WriteText("show.rp", script).string();
}

// Sets an environment variable for one scope.
class EnvironmentScope {
public:
    // Keeps only the pointer to name, which must outlive the scope; the callers pass literals. The
    // value may be a temporary, because setenv copies it.
    EnvironmentScope(const char* name, const char* value) : m_name(name)
    {
        // The old value is copied before setenv runs, since the pointer from getenv may not
        // survive a change to the variable.
        if (const char* old = std::getenv(name))
            m_old = old, m_had = true;
        setenv(name, value, 1);
    }
    // A variable that was unset before is removed again and not left empty.
    ~EnvironmentScope() { m_had ? setenv(m_name, m_old.c_str(), 1) : unsetenv(m_name); }

private:
    const char* m_name;
    std::string m_old;
    // Tells a variable that was unset from one that was set to an empty string; m_old is empty in
    // both cases.
    bool m_had = false;
};

} // namespace

TEST(RenderVerb, WritesTheFrameAtEitherFormOfTime)
{
    TempDir dir;
    const std::string script = WriteScript(dir);
    // 1500 milliseconds and 0:01.5 name the same moment. The wipe runs from 1000 to 2000, so its
    // edge is then near x = 40 of 80, well away from the pixels tested at 5 and 75.
    const std::string ms = dir.File("ms.png").string(), clock = dir.File("clock.png").string();
    EXPECT_EQ(RunTool({"render", script, "--at", "1500", "-o", ms}).code, 0);
    EXPECT_EQ(RunTool({"render", script, "--at", "0:01.5", "-o", clock}).code, 0);
    const QImage a(QString::fromStdString(ms)), b(QString::fromStdString(clock));
    // Fatal, because the pixel checks below need an image that was read and is wide enough.
    ASSERT_EQ(a.size(), QSize(80, 60));
    EXPECT_EQ(a, b);
    // Halfway through the wipe to the right: the meadow's sky on the left, the sunrise on the right.
    EXPECT_GT(a.pixelColor(5, 5).blue(), 150);
    EXPECT_LT(a.pixelColor(75, 5).blue(), 150);
}

TEST(RenderVerb, RefusesWrongUsage)
{
    TempDir dir;
    const std::string script = WriteScript(dir);
    // The cases use this path where they name a frame at all, so one check after the loop shows
    // that none of them wrote it.
    const std::string out = dir.File("f.png").string();
    // clang-format off
    const std::vector<std::vector<std::string>> cases = {
        {"render", script},
        {"render", script, "--at", "1.2345", "-o", out},
        {"render", script, "--at", "soon", "-o", out},
        {"render", script, "--at", "100"},
        {"render", script, "--at", "100", "-o", out, "--video", "x.mp4"},
        {"render", script, "--video", "x.avi"},
        {"render", script, "--video", "x.gif", "--fps", "0"},
    };
    // clang-format on
    for (const auto& args : cases) {
        // Refused in turn: no time or output, four decimals, a word as the time, a time without an
        // output, a frame and a video together, an unsupported extension, and a rate of zero.
        const CliRun run = RunTool(args);
        EXPECT_EQ(run.code, 2) << args.back() << run.err;
        EXPECT_NE(run.err.find("usage: slidewright-cli render"), std::string::npos) << run.err;
    }
    EXPECT_FALSE(std::filesystem::exists(out));
}

TEST(RenderVerb, EachCommandHasItsOwnHelp)
{
    for (const char* command : {"render", "lint"}) {
        // Help that was asked for is a success and goes to standard output, while the same usage
        // text after a mistake goes to standard error with code 2.
        const CliRun run = RunTool({command, "--help"});
        EXPECT_EQ(run.code, 0);
        EXPECT_EQ(run.out.rfind(std::string("usage: slidewright-cli ") + command, 0), 0u) << run.out;
    }
    EXPECT_NE(RunTool({"render", "--help"}).out.find("--fps N"), std::string::npos);
}

TEST(RenderVerb, VideoThroughFfmpegWithoutProgressOffATerminal)
{
    TempDir dir;
    const std::string script = WriteScript(dir);
    // This test needs a real ffmpeg on the PATH that can write all three formats.
    for (const char* name : {"clip.gif", "clip.mp4", "clip.webm"}) {
        const std::string video = dir.File(name).string();
        const CliRun run = RunTool({"render", script, "--video", video, "--fps", "5"});
        EXPECT_EQ(run.code, 0) << run.err;
        // Standard error must be wholly empty, so neither progress nor ffmpeg's own messages may
        // reach it.
        EXPECT_EQ(run.err, "");
        EXPECT_GT(std::filesystem::file_size(video), 100u) << name;
    }
    const QImage gif(QString::fromStdString(dir.File("clip.gif").string()));
    EXPECT_EQ(gif.size(), QSize(80, 60));
}

TEST(RenderVerb, RefusesAVideoOfMoreThanAMillionFrames)
{
    TempDir dir;
    // A day at 12 frames a second.
    const std::string script = dir.WriteText("day.rp", "<imfl>\n<head width=\"8\" height=\"6\" duration=\"1:00:00:00\" "
                                                       "bitrate=\"1\"/>\n</imfl>\n")
                                   .string();
    const std::string video = dir.File("day.mp4").string();
    // 86400 seconds x 12 make 1036800 frames, just over the limit of 1000000; 11 a second would
    // give 950400 and pass under it. The arguments themselves are well formed, hence code 1 and
    // not 2.
    const CliRun run = RunTool({"render", script, "--video", video, "--fps", "12"});
    EXPECT_EQ(run.code, 1);
    EXPECT_NE(run.err.find("1036800 frames"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("1000000"), std::string::npos) << run.err;
    EXPECT_FALSE(std::filesystem::exists(video));
}

TEST(RenderVerb, SaysWhenFfmpegIsMissing)
{
    TempDir dir;
    const std::string script = WriteScript(dir);
    // PATH now names only the test folder, which holds the script and no ffmpeg. Declared after
    // dir, the scope ends first, so PATH is restored before the folder goes away.
    EnvironmentScope path("PATH", dir.Path().c_str());
    const CliRun run = RunTool({"render", script, "--video", dir.File("v.mp4").string()});
    EXPECT_EQ(run.code, 1);
    EXPECT_NE(run.err.find("ffmpeg was not found on the PATH"), std::string::npos) << run.err;
    EXPECT_FALSE(std::filesystem::exists(dir.File("v.mp4")));
}

// An ffmpeg on a PATH of its own that runs body, a shell script; $out is the
// file it was told to write.
void WriteFakeFfmpeg(const TempDir& dir, const std::string& body)
{
    // Does not fail when the folder is already there, which matters to the test that calls this
    // once per case.
    std::filesystem::create_directories(dir.File("bin"));
    // The empty loop walks through the arguments and leaves the last one in out; then a leading
    // "file:" is cut off. PATH holds only this folder, so a body must name programs such as
    // /bin/cat in full; echo, kill and exec are built into the shell.
    const std::filesystem::path program =
        dir.WriteText("bin/ffmpeg", "#!/bin/sh\nfor out; do :; done\nout=${out#file:}\n" + body);
    // Without the execute permission the script could not be started as a program.
    std::filesystem::permissions(program, std::filesystem::perms::owner_all);
}

// The video has a frame for each step of 1/fps before the clip's end, and
// none at the end itself.
TEST(RenderVerb, VideoFramesStopBeforeTheClipsEnd)
{
    TempDir dir;
    WriteFakeFfmpeg(dir, "exec /bin/cat > \"$out\"\n"); // the raw frames become the video
    EnvironmentScope path("PATH", dir.File("bin").c_str());
    struct Case {
        const char* duration;
        const char* fps;
        std::uintmax_t frames;
    };
    // At 10 frames a second the step is 100 ms: 2000 ms gives frames at 0 to 1900, which is 20,
    // and 2050 ms adds one at 2000. At 3 a second, 1000 ms gives 0, 333 and 667. A clip of no
    // length still has one frame.
    for (const Case& c : {Case{"2000", "10", 20}, Case{"2050", "10", 21}, Case{"1000", "3", 3}, Case{"0", "10", 1}}) {
        const std::string script =
            dir.WriteText("clip.rp", std::string("<imfl>\n<head width=\"8\" height=\"6\" duration=\"") + c.duration +
                                         "\" bitrate=\"1\" timeformat=\"milliseconds\"/>\n</imfl>\n")
                .string();
        const std::string video = dir.File("clip.mp4").string();
        const CliRun run = RunTool({"render", script, "--video", video, "--fps", c.fps});
        // Fatal, because file_size below throws when there is no video.
        ASSERT_EQ(run.code, 0) << run.err;
        // The fake ffmpeg stores the raw frames, so the size counts them: 8 x 6 pixels of 4 bytes
        // are 192 bytes a frame, and 20 frames are 3840.
        EXPECT_EQ(std::filesystem::file_size(video), c.frames * 8 * 6 * 4) << c.duration << " ms at " << c.fps;
    }
}

TEST(RenderVerb, AFailedOrInterruptedVideoLeavesTheEarlierFile)
{
    TempDir dir;
    const std::string script = WriteScript(dir);
    const std::string video = dir.File("clip.mp4").string();
    // clang-format off
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"echo half > \"$out\"; exit 1\n", "ffmpeg"},
        {"echo half > \"$out\"; kill -INT $PPID; exec /bin/cat > /dev/null\n", "interrupted"},
        {"echo half > \"$out\"; kill -TERM $PPID; exec /bin/cat > /dev/null\n", "interrupted"},
        {"echo half > \"$out\"; kill -HUP $PPID; exec /bin/cat > /dev/null\n", "interrupted"},
        {"echo half > \"$out\"; kill -QUIT $PPID; exec /bin/cat > /dev/null\n", "interrupted"},
    };
    // clang-format on
    for (const auto& [body, message] : cases) {
        // Written anew for each case, so damage done by one cannot carry over to the next.
        dir.WriteText("clip.mp4", "earlier video");
        WriteFakeFfmpeg(dir, body);
        EnvironmentScope path("PATH", dir.File("bin").c_str());
        // The signals go to $PPID, the process that started the script; cat then goes on reading,
        // so the writer does not meet a closed pipe. 2 s at 60 a second are 120 frames of 19200
        // bytes, about 2.3 MB, far more than a pipe holds by default on Linux.
        const CliRun run = RunTool({"render", script, "--video", video, "--fps", "60"});
        EXPECT_EQ(run.code, 1) << body;
        EXPECT_NE(run.err.find(message), std::string::npos) << run.err;
        EXPECT_EQ(ReadFileText(video), "earlier video") << body;
        // The exact listing shows that the half-written output was removed as well, under whatever
        // name it had.
        EXPECT_EQ(FolderNames(dir.Path()), (std::vector<std::string>{"bin", "clip.mp4", "show.rp"})) << body;
    }
}

// An output named by a link is written through it, a frame and a video alike.
TEST(RenderVerb, WritesThroughALinkNamedAsTheOutput)
{
    TempDir dir;
    const std::string script = WriteScript(dir);
    WriteFakeFfmpeg(dir, "exec /bin/cat > \"$out\"\n");
    EnvironmentScope path("PATH", dir.File("bin").c_str());
    for (const char* name : {"out.png", "out.mp4"}) {
        const std::filesystem::path link = dir.File(std::string("link-") + name), real = dir.File(name);
        // Only 7 bytes long, so a size above 100 below proves that the linked file itself got the
        // new content.
        dir.WriteText(name, "earlier");
        std::filesystem::create_symlink(real, link);
        const bool video = std::string(name).ends_with(".mp4");
        const CliRun run = video ? RunTool({"render", script, "--video", link.string(), "--fps", "1"})
                                 : RunTool({"render", script, "--at", "500", "-o", link.string()});
        ASSERT_EQ(run.code, 0) << run.err;
        // Renaming a finished file over the link would replace the link with a plain file; this
        // check catches that.
        EXPECT_TRUE(std::filesystem::is_symlink(link)) << name;
        EXPECT_GT(std::filesystem::file_size(real), 100u) << name;
    }
}

// A script whose picture 3 is missing and 4 is no picture at all, both shown
// at the start.
std::string WriteScriptWithBadPictures(const TempDir& dir)
{
    // Only broken.jpg is written; gone.jpg is left out on purpose. Both names are relative and are
    // looked up in the script's folder.
    dir.WriteText("broken.jpg", "not a picture");
    return WriteScript(dir, "<image handle=\"3\" name=\"gone.jpg\"/>\n<image handle=\"4\" name=\"broken.jpg\"/>\n"
                            "<fadein start=\"0\" duration=\"100\" target=\"3\"/>\n"
                            "<fadein start=\"0\" duration=\"100\" target=\"4\"/>\n");
}

TEST(RenderVerb, PrintsWhatItCouldNotShowAndStillSucceeds)
{
    TempDir dir;
    const std::string script = WriteScriptWithBadPictures(dir);
    const std::string out = dir.File("f.png").string();
    // At 50 ms both 100 ms fades are halfway, so the frame needs both bad pictures.
    const CliRun run = RunTool({"render", script, "--at", "50", "-o", out});
    EXPECT_EQ(run.code, 0) << run.err;
    EXPECT_TRUE(std::filesystem::exists(out));
    EXPECT_NE(
        run.err.find(script + ":7: picture not found: " + dir.File("gone.jpg").string() + "; a placeholder is shown\n"),
        std::string::npos)
        << run.err;
    EXPECT_NE(run.err.find(script + ":8: cannot read picture " + dir.File("broken.jpg").string()), std::string::npos)
        << run.err;
}

TEST(LintVerb, ReportsPicturesThatCannotBeDecoded)
{
    TempDir dir;
    dir.WriteText("broken.jpg", "not a picture");
    // The header alone claims 20000 x 20000 pixels, far past what a decoder may allocate.
    dir.WriteText("huge.ppm", "P6\n20000 20000\n255\n");
    // No effect uses these two pictures: declaring them is enough for lint to test them.
    const std::string script =
        WriteScript(dir, "<image handle=\"4\" name=\"broken.jpg\"/>\n<image handle=\"5\" name=\"huge.ppm\"/>\n");
    const CliRun run = RunTool({"lint", script});
    EXPECT_EQ(run.code, 1);
    // Lint's findings are its result and go to standard output, whereas render puts its warnings
    // on standard error.
    EXPECT_NE(run.out.find(script + ":7: cannot decode picture " + dir.File("broken.jpg").string()), std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find(script + ":8: picture " + dir.File("huge.ppm").string() + " is 20000 x 20000 pixels"),
              std::string::npos)
        << run.out;
}

TEST(LintVerb, PrintsWarningsWithLineNumbersAndFailsOnAny)
{
    TempDir dir;
    // The plain script must lint without a word, so the findings further down can come only from
    // the two lines added there.
    const CliRun clean = RunTool({"lint", WriteScript(dir)});
    EXPECT_EQ(clean.code, 0) << clean.out;
    EXPECT_EQ(clean.out, "");

    const std::string script = WriteScript(
        dir, "<fill start=\"100\" color=\"mauve\"/>\n<crossfade start=\"0\" duration=\"1\" target=\"9\"/>\n");
    const CliRun run = RunTool({"lint", script});
    EXPECT_EQ(run.code, 1);
    // Compares the whole output, so an extra or repeated warning fails too. The script declares
    // pictures 1 and 2 only, which leaves target 9 unknown.
    EXPECT_EQ(run.out, script + ":7: <fill>: color=\"mauve\" is not a colour; ignored, black is used\n" + script +
                           ":8: target 9 is never declared; effect skipped\n");

    const CliRun missing = RunTool({"lint", dir.File("none.rp").string()});
    EXPECT_EQ(missing.code, 1);
    EXPECT_NE(missing.err.find("cannot open"), std::string::npos);
}

TEST(LintVerb, ANewDocumentWithoutPlayerSizeReadsWhole)
{
    // A new document has no player size; the script it publishes reports
    // that, and the head around the report must still be read whole.
    TempDir dir;
    const std::string document = dir.File("new.rps").string();
    // The raw string is closed and reopened around kData to put the picture's full path into the
    // JSON.
    const std::string description = R"({"records": [{"kind": 5, "duration": 3000}, {"kind": 22, "duration": 2000},
        {"kind": 1, "duration": 4000, "text": ")" +
                                    kData + R"(/sunrise.jpg"}]})";
    // Fatal, because linting a document that was not created would say nothing about its head.
    ASSERT_EQ(RunTool({"create", document, dir.WriteText("new.json", description).string()}).code, 0);
    const CliRun run = RunTool({"lint", document});
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.code, 0);
}

TEST(RenderVerb, FailsForAScriptWithoutAReadableHead)
{
    // The message is appended to the script's path, so it begins with the colon. A missing head
    // has no line to point at, and its message carries no line number.
    struct Case {
        const char* name;
        std::string script;
        std::string message; // the reader's, printed before the failure
    } cases[] = {
        {"values without quotes",
         "<imfl>\n<head width=320 height=240 duration=5000/>\n<fill start=0 color=red/>\n</imfl>\n",
         ":2: malformed markup: an attribute value without quotes"},
        {"no head", "<imfl>\n<fill start=\"0\" color=\"red\"/>\n</imfl>\n", ": no <head>"},
        {"a head without attributes", "<imfl>\n<head/>\n</imfl>\n", ":2: <head>: no width given"},
    };
    for (const Case& c : cases) {
        // A folder for each case, so a frame left by one cannot be mistaken for the output of
        // another.
        TempDir dir;
        const std::string script = dir.WriteText("show.rp", c.script).string();
        const std::string frame = dir.File("f.png").string();
        const CliRun render = RunTool({"render", script, "--at", "0", "-o", frame});
        EXPECT_EQ(render.code, 1) << c.name;
        EXPECT_NE(render.err.find(script + c.message), std::string::npos) << c.name << "\n" << render.err;
        EXPECT_NE(render.err.find("has no readable <head>; nothing was rendered"), std::string::npos) << c.name;
        EXPECT_FALSE(std::filesystem::exists(frame)) << c.name;
        EXPECT_EQ(RunTool({"lint", script}).code, 1) << c.name;
    }
}
