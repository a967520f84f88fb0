/*
 * Runs the tool's import on scripts written by hand and checks what becomes of them: the frames
 * they show, the records and settings they turn into, the notes on what records cannot hold, and
 * the exit code. Each test puts a script, and the pictures it needs, into a temporary folder
 * before it runs the tool. The document that comes out is judged by rendering it or by opening it
 * as a CSlidewrightDoc. Code 0 means a complete import, 1 an import with notes or a failed one,
 * and 2 wrong arguments.
 */
#include "cli/CliRun.h"
#include "model/RecordKind.h"
#include "model/RecordLimits.h"
#include "model/SlidewrightDoc.h"
#include "model/SummaryInfo.h"
#include "support/RecordingPrompt.h"
#include "support/TempDir.h"

#include <QImage>

#include <gtest/gtest.h>

#include <filesystem>

namespace {

const std::filesystem::path kData = SW_SOURCE_DIR "/tests/preview/data";

// The test's pictures beside its script: sunrise.jpg, meadow.jpg, anim.gif.
void CopyPictures(const TempDir& dir)
{
    // copy_file throws when its target exists, so this can be called just once for a folder. The
    // last file changes its name on the way: the scripts here know bounce.gif as anim.gif.
    std::filesystem::copy_file(kData / "sunrise.jpg", dir.File("sunrise.jpg"));
    std::filesystem::copy_file(kData / "meadow.jpg", dir.File("meadow.jpg"));
    std::filesystem::copy_file(kData / "bounce.gif", dir.File("anim.gif"));
}

// Records a failure with the document's own message and also returns it, so the caller can choose:
// ASSERT_TRUE around the call ends the test, a plain if lets a table go on with its next row.
bool OpensAsDocument(const std::string& path, CSlidewrightDoc& document)
{
    const Result opened = document.OnOpenDocument(path);
    EXPECT_TRUE(opened) << opened.GetMessage();
    return opened.IsOk();
}

// A frame of the script or document at ms, as render draws it.
QImage RenderAt(const std::string& path, int ms, const TempDir& dir)
{
    // Each call writes over the same frame.png. That is fine for comparing two frames, as QImage
    // reads the pixels into memory before the next call. The exit code matters, though: after a
    // failed render the file could still hold the frame of the call before.
    const std::string frame = dir.File("frame.png").string();
    const CliRun run = RunTool({"render", path, "--at", std::to_string(ms), "-o", frame});
    EXPECT_EQ(run.code, 0) << run.err;
    return QImage(QString::fromStdString(frame));
}

// A script and the times at which it is compared with its import. In the first one the cross fade
// runs from 4 s to 6 s, so 4500 and 5700 catch it early and late; the fade out runs from 9.5 s to
// 11 s, so 10200 is inside it and 11900 shows what stays until the clip ends at 12 s.
struct HandWritten {
    const char* name;
    std::string script;
    std::vector<int> instants; // ms: in the middle of each effect, and after the last
};

// Scripts in the tutorials' styles, each one the records hold whole.
const std::vector<HandWritten> kHandWritten = {
    {"clock times, single quotes, upper case, any order, comments, handles 7 and 12, names with blanks and escapes",
     "<?xml version=\"1.0\"?>\n"
     "<!-- A tutorial's slideshow -->\n"
     "<IMFL>\n"
     "<HEAD TITLE='Holiday' AUTHOR='Ann' WIDTH='80' HEIGHT='60' DURATION='0:12' BITRATE='12000'\n"
     "      TIMEFORMAT='dd:hh:mm:ss.xyz' BACKGROUND-COLOR='#203040' COPYRIGHT='(c) Ann'/>\n"
     "<IMAGE NAME='my pics/sun rise.jpg' HANDLE='7'/>\n"
     "<IMAGE HANDLE='12' NAME='my%20pics/meadow%20100%25.jpg'/>\n"
     "<!-- open on the first picture -->\n"
     "<FILL COLOR='Maroon' START='0'/>\n"
     "<FADEIN DURATION='1.5' TARGET='7' START='0.5'/>\n"
     "<CROSSFADE TARGET='12' START='4' DURATION='2' URL='http://example.com/meadow'/>\n"
     "<WIPE DIRECTION='up' TYPE='push' START='0:07' DURATION='1' TARGET='7'/>\n"
     "<FADEOUT COLOR='white' START='9.5' DURATION='1.5'/>\n"
     "</IMFL>\n",
     {250, 1000, 1900, 3000, 4500, 5700, 7300, 7800, 10200, 11900}},
    {"milliseconds, a late start, every wipe, an animation, an older background, a frozen end",
     "<imfl>\n"
     "  <head width=\"80\" height=\"60\" duration=\"9000\" bitrate=\"1\" timeformat=\"milliseconds\"\n"
     "        background=\"silver\"/>\n"
     "  <image handle=\"3\" name=\"anim.gif\"/>\n"
     "  <image handle=\"5\" name=\"file:sunrise.jpg\"/>\n"
     "  <image handle=\"6\" name=\"meadow.jpg\"/>\n"
     "  <wipe type=\"normal\" direction=\"left\" start=\"1000\" duration=\"1000\" target=\"5\"/>\n"
     "  <wipe type=\"push\" direction=\"right\" start=\"2000\" duration=\"500\" target=\"3\"/>\n"
     "  <animate start=\"2500\" duration=\"2000\" target=\"3\"/>\n"
     "  <wipe type=\"normal\" direction=\"down\" start=\"4500\" duration=\"500\" target=\"6\"/>\n"
     "  <wipe type=\"push\" direction=\"up\" start=\"5000\" duration=\"500\" target=\"5\"/>\n"
     "  <wipe type=\"normal\" direction=\"right\" start=\"5500\" duration=\"400\" target=\"6\"/>\n"
     "  <fadeout start=\"6000\" duration=\"1000\" color=\"rgb(0,128,255)\"/>\n"
     "</imfl>\n",
     {500, 1400, 2200, 3100, 4100, 4700, 5250, 5700, 6600, 8800}},
    {"zero wipes, two pictures in a row, links, a custom fill",
     "<imfl>\n"
     "<head width=\"80\" height=\"60\" duration=\"6000\" bitrate=\"1000\" timeformat=\"milliseconds\"\n"
     "      url=\"http://example.com/\"/>\n"
     "<image handle=\"1\" name=\"sunrise.jpg\"/>\n"
     "<image handle=\"2\" name=\"meadow.jpg\"/>\n"
     "<wipe start=\"0\" type=\"normal\" direction=\"right\" duration=\"0\" target=\"1\"/>\n"
     "<wipe start=\"2000\" type=\"normal\" direction=\"right\" duration=\"0\" target=\"2\"/>\n"
     "<crossfade start=\"3000\" duration=\"1000\" target=\"1\" url=\"http://example.com/a\"/>\n"
     "<fill start=\"5000\" color=\"#FF8000\"/>\n"
     "</imfl>\n",
     {0, 1000, 2000, 2500, 3100, 3500, 3900, 4500, 5000, 5900}},
};

// A script of the standard head (line 2), two pictures (lines 3 and 4) and
// a fade in (line 5), then body from line 6 on.
std::string NoteScript(const std::string& body, const std::string& headExtra = "")
{
    return "<imfl>\n"
           "<head width=\"80\" height=\"60\" duration=\"10000\" bitrate=\"1\" timeformat=\"milliseconds\"" +
           headExtra +
           "/>\n"
           "<image handle=\"1\" name=\"sunrise.jpg\"/>\n"
           "<image handle=\"2\" name=\"meadow.jpg\"/>\n"
           "<fadein start=\"0\" duration=\"1000\" target=\"1\"/>\n" +
           body + "</imfl>\n";
}

} // namespace

TEST(ImportVerb, HandWrittenScriptsShowTheSameFrames)
{
    for (const HandWritten& script : kHandWritten) {
        SCOPED_TRACE(script.name);
        // A new folder for each script, since copying the pictures a second time into the same one
        // would throw.
        TempDir dir;
        CopyPictures(dir);
        std::filesystem::create_directory(dir.File("my pics"));
        // The names as they are on disk. The first script writes one with a plain blank and the
        // other as meadow%20100%25.jpg, which has to be decoded to "meadow 100%.jpg" to be found.
        std::filesystem::copy_file(kData / "sunrise.jpg", dir.File("my pics/sun rise.jpg"));
        std::filesystem::copy_file(kData / "meadow.jpg", dir.File("my pics/meadow 100%.jpg"));
        const std::string path = dir.WriteText("show.rp", script.script).string();
        const std::string document = dir.File("show.rps").string();
        const CliRun run = RunTool({"import", path, "-o", document});
        ASSERT_EQ(run.code, 0) << run.err;
        // These scripts fit into records completely, so the import must have nothing to report.
        EXPECT_EQ(run.err, "");
        // Guards the table: a script added without its instants would otherwise pass with no frame
        // compared.
        ASSERT_EQ(script.instants.size(), 10u);
        for (const int ms : script.instants) {
            // The script itself, rendered directly, is the reference for the document made from
            // it.
            const QImage expected = RenderAt(path, ms, dir);
            // Two images that failed to load are equal, so the comparison below would pass without
            // this check.
            ASSERT_FALSE(expected.isNull());
            EXPECT_EQ(RenderAt(document, ms, dir), expected) << "at " << ms << " ms";
        }
    }
}

TEST(ImportVerb, TakesTheHeadIntoSettingsAndSummary)
{
    TempDir dir;
    std::filesystem::create_directory(dir.File("my pics"));
    std::filesystem::copy_file(kData / "sunrise.jpg", dir.File("my pics/sun rise.jpg"));
    std::filesystem::copy_file(kData / "meadow.jpg", dir.File("my pics/meadow 100%.jpg"));
    // Relies on the first script of the table; the values expected below are read off its head and
    // its effects.
    const std::string path = dir.WriteText("show.rp", kHandWritten[0].script).string();
    const std::string documentPath = dir.File("show.rps").string();
    ASSERT_EQ(RunTool({"import", path, "-o", documentPath}).code, 0);
    RecordingPrompt prompt;
    CSlidewrightDoc document(prompt);
    ASSERT_TRUE(OpensAsDocument(documentPath, document));
    const PlayerSettings& player = document.GetPlayer();
    EXPECT_EQ(player.width, 80);
    EXPECT_EQ(player.height, 60);
    EXPECT_EQ(player.bitrate, 12000);
    // The script says #203040; the document keeps red in the lowest byte, so the same colour reads
    // 0x403020.
    EXPECT_EQ(player.background, 0x403020);
    EXPECT_EQ(document.GetSummaryInfo()->GetTitle(), "Holiday");
    EXPECT_EQ(document.GetSummaryInfo()->GetAuthor(), "Ann");
    EXPECT_EQ(document.GetSummaryInfo()->GetComments(), "Copyright: (c) Ann");
    using namespace RecordKind;
    const std::string sun = dir.File("my pics/sun rise.jpg").string();
    const std::string meadow = dir.File("my pics/meadow 100%.jpg").string();
    // Gaps between effects become the durations of pictures and colours. The fill lasts until the
    // fade in at 0.5 s, so 500 ms; the fade ends at 2 s and the cross fade starts at 4 s, so the
    // first picture gets 2000 ms. The fade out to white ends at 11 s, and a white record fills the
    // last second. Together the durations make 12000 ms, the length of the clip.
    const std::vector<CRealPixRecord> expected = {
        MakeRecord(FirstPaletteColor + 4, 500, "", 0x000080), // maroon
        MakeRecord(FadeIn, 1500),
        MakeRecord(JpegPicture, 2000, sun),
        MakeRecord(CrossFade, 2000, "http://example.com/meadow"),
        MakeRecord(JpegPicture, 1000, meadow),
        MakeRecord(PushUp, 1000),
        MakeRecord(JpegPicture, 1500, sun),
        MakeRecord(FadeOut, 1500),
        MakeRecord(FirstPaletteColor + 1, 1000, "", 0xFFFFFF), // white
    };
    EXPECT_EQ(document.GetRecords(), expected);
}

// Each row: the script's lines from line 6 (or its head's extra
// attributes), and the line and start of the note the import prints.
TEST(ImportVerb, ReportsWhatRecordsCannotHold)
{
    // One script that the import must take with a note. Either the body or the head carries the
    // one thing that records cannot hold.
    struct Case {
        std::string body;
        const char* headExtra;
        // Where the note must point, counted from 1 over the whole script: 6 is the first line of
        // body, 2 the head.
        int line;
        // Just the start is given, so a note may go on with text that depends on the folder, as
        // the one for the copy of near.jpg does.
        const char* note;
    };
    // Some numbers: 2050 ms and 1234 ms are kept as 2.1 s and 1.2 s, the nearest tenths. An effect
    // of 2000 ms from 9500 ends at 11500, past the clip's 10000, and is kept, while a fill that
    // starts at 12000 is dropped. The long link is 19 bytes of address and 70000 of filler, which
    // gives the 70019 in its note and is more than the 65536 that 64 KB allow.
    const Case cases[] = {
        {"<viewchange start=\"2000\" duration=\"1000\" srcx=\"0\" srcy=\"0\" srcw=\"40\" srch=\"30\"/>\n", "", 6,
         "viewchange left out: records cannot pan or zoom, so the display keeps what it shows"},
        {"<crossfade start=\"500\" duration=\"1000\" target=\"2\"/>\n", "", 6,
         "starts at 0:00.500 while the effect at line 5 runs until 0:01.000; records play one after another, so that "
         "effect ends at 0:00.500"},
        {"<fill start=\"2000\" color=\"red\"/>\n<fill start=\"1500\" color=\"blue\"/>\n", "", 7,
         "starts at 0:01.500, before the element at line 6 (at 0:02.000); records play one after another, so it "
         "starts then"},
        {"<crossfade start=\"2000\" duration=\"1000\" target=\"2\" dstx=\"10\" dsty=\"10\" dstw=\"20\" dsth=\"20\"/>\n",
         "", 6, "source and destination rectangles left out: records show the whole picture on the whole display"},
        {"<fill start=\"2000\" color=\"red\" dstw=\"10\"/>\n", "", 6,
         "destination rectangle left out: a colour record fills the whole display"},
        {"<crossfade start=\"2000\" duration=\"1000\" target=\"2\" aspect=\"false\"/>\n", "", 6,
         "aspect=\"false\" left out: records keep each picture's aspect ratio"},
        {"", " aspect=\"false\"", 2, "aspect=\"false\" left out: records keep each picture's aspect ratio"},
        {"<image handle=\"3\" name=\"http://example.com/pics/far.jpg\"/>\n"
         "<crossfade start=\"2000\" duration=\"1000\" target=\"3\"/>\n",
         "", 6,
         "picture 3 (http://example.com/pics/far.jpg) is a web address and no copy of it is beside the script: its "
         "effects are left out"},
        {"<image handle=\"3\" name=\"https://example.com/near.jpg\"/>\n"
         "<crossfade start=\"2000\" duration=\"1000\" target=\"3\"/>\n",
         "", 6, "picture 3 (https://example.com/near.jpg) is a web address; records hold files, so its copy "},
        {"<crossfade start=\"2000\" duration=\"1000\" target=\"3\"/>\n<image handle=\"3\" name=\"sunrise.jpg\"/>\n", "",
         6, "picture 3 is declared at line 7, after this effect; the record names its file all the same"},
        {"<crossfade start=\"2050\" duration=\"1234\" target=\"2\"/>\n", "", 6,
         "times kept in tenths of a second: starts at 0:02.100 and lasts 0:01.200 (0:02.050 and 0:01.234 in the "
         "script)"},
        {"<fill start=\"12000\" color=\"red\"/>\n", "", 6,
         "starts at 0:12.000, after the clip ends at 0:10.000: left out, as the player never runs it"},
        {"<crossfade start=\"9500\" duration=\"2000\" target=\"2\"/>\n", "", 6,
         "runs past the clip's end at 0:10.000; the presentation lasts until it ends at 0:11.500"},
        {"<fill start=\"2000\" color=\"red\" url=\"http://example.com/\"/>\n", "", 6,
         "url left out: a colour record has no link"},
        {"<crossfade start=\"2000\" duration=\"1000\" target=\"2\" url=\"http://example.com/" +
             std::string(70000, 'x') + "\"/>\n",
         "", 6, "url left out: its 70019 bytes are more than a record's link holds (64 KB, no NUL)"},
        {"<animate start=\"2000\" duration=\"1000\" target=\"2\"/>\n", "", 6,
         "animate of picture 2, which is no GIF: left out, as records animate only a GIF"},
        {"<image handle=\"3\" name=\"anim.gif\"/>\n<animate start=\"2000\" duration=\"1000\" target=\"3\"/>\n"
         "<fill start=\"5000\" color=\"red\"/>\n",
         "", 7, "the animation ends at 0:03.000; its record lasts until 0:05.000, when the next element starts"},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.note);
        TempDir dir;
        CopyPictures(dir);
        // Gives near.jpg a copy in image/ beside the script and far.jpg none. That alone decides
        // whether the picture at a web address is imported with a note or its effects are left
        // out.
        std::filesystem::create_directory(dir.File("image"));
        std::filesystem::copy_file(kData / "sunrise.jpg", dir.File("image/near.jpg"));
        const std::string path = dir.WriteText("show.rp", NoteScript(row.body, row.headExtra)).string();
        const std::string document = dir.File("show.rps").string();
        const CliRun run = RunTool({"import", path, "-o", document});
        // A note changes the exit code although the document is written, so a calling script can
        // notice that something was lost.
        EXPECT_EQ(run.code, 1);
        // Searched for, not compared whole, because a script may cause more than one note.
        EXPECT_NE(run.err.find(path + ":" + std::to_string(row.line) + ": " + row.note), std::string::npos) << run.err;
        // The rest comes in: the document holds at least the fade in and its picture.
        RecordingPrompt prompt;
        CSlidewrightDoc imported(prompt);
        if (OpensAsDocument(document, imported)) {
            // A row whose own effect is left out still has these two, so the lower bound holds for
            // the whole table.
            EXPECT_GE(imported.GetRecords().size(), 2u);
        }
    }
}

// A failed import must not leave a document behind. The rows share one folder, so a file written
// by the first would be caught there and would also spoil the second.
TEST(ImportVerb, WritesNothingWithoutAnythingUsable)
{
    TempDir dir;
    struct Case {
        const char* script;
        const char* message;
    };
    // Two ways to have nothing: a proper script whose one effect has no record to go into, and
    // well-formed markup that is another language altogether.
    const Case cases[] = {
        {"<imfl><head width=\"80\" height=\"60\" duration=\"1000\" bitrate=\"1\"/>"
         "<viewchange start=\"0\" duration=\"1\"/></imfl>",
         "nothing to import: the script shows no picture, colour or effect that records can hold"},
        {"<html><body/></html>", "show.rp: not a RealPix script"},
    };
    for (const Case& row : cases) {
        const std::string path = dir.WriteText("show.rp", row.script).string();
        const CliRun run = RunTool({"import", path, "-o", dir.File("show.rps").string()});
        EXPECT_EQ(run.code, 1);
        EXPECT_NE(run.err.find(row.message), std::string::npos) << run.err;
        EXPECT_FALSE(std::filesystem::exists(dir.File("show.rps")));
    }
    // A script that does not exist is a failure of the run and gives 1, unlike the wrong arguments
    // below, which give 2.
    const CliRun missing = RunTool({"import", dir.File("none.rp").string(), "-o", dir.File("show.rps").string()});
    EXPECT_EQ(missing.code, 1);
    // No script, no -o, -o without a name, and two scripts. The files named do not matter, as the
    // arguments are judged before anything is opened.
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"import"}, {"import", "a.rp"}, {"import", "a.rp", "-o"}, {"import", "a.rp", "b.rp", "-o", "c.rps"}})
        EXPECT_EQ(RunTool(args).code, 2);
    EXPECT_NE(RunTool({"--help"}).out.find("import SCRIPT.rp -o DOC.rps"), std::string::npos);
}

// A script larger than a document may hold comes in as far as the document
// takes it, and the document written opens again.
TEST(ImportVerb, StopsWhereTheDocumentIsFull)
{
    TempDir dir;
    CopyPictures(dir);
    // 60019 bytes, below the 64 KB a record's link may have, so each link is kept and it is the
    // document that fills up.
    const std::string link = "http://example.com/" + std::string(60000, 'x');
    std::string body;
    // The effects follow one another without overlap, from the end of the fade in at 1000 ms until
    // 4000 ms, well inside the clip. The target alternates between pictures 1 and 2. In all, 300
    // links of 60019 bytes come to 18,005,700 bytes, more than the 16,777,216 of 16 MB.
    for (int i = 0; i < 300; ++i)
        body += "<crossfade start=\"" + std::to_string(1000 + i * 10) + "\" duration=\"10\" target=\"" +
                std::to_string(1 + i % 2) + "\" url=\"" + link + "\"/>\n";
    const std::string path = dir.WriteText("show.rp", NoteScript(body)).string();
    const std::string documentPath = dir.File("show.rps").string();
    const CliRun run = RunTool({"import", path, "-o", documentPath});
    // Stopping early counts as an import with a note: code 1, and a document all the same.
    EXPECT_EQ(run.code, 1);
    EXPECT_NE(run.err.find("the document is full (a document holds at most 16 MB)"), std::string::npos) << run.err;
    RecordingPrompt prompt;
    CSlidewrightDoc document(prompt);
    ASSERT_TRUE(OpensAsDocument(documentPath, document));
    // About 279 such links fit into 16 MB, so more than 200 records show that the import went on
    // until the document was nearly full and did not give up at the first sign of trouble.
    EXPECT_GT(document.GetRecords().size(), 200u);
    // The limit holds for the file as written, with everything it stores besides the links; that
    // is why it can be opened again above.
    EXPECT_LT(std::filesystem::file_size(documentPath), kMaxDocumentSize);
}
