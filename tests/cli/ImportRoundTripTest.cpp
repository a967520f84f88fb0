// Scripts our writer writes come back as the records that wrote them: the
// script written again from the imported document is the same text, byte
// for byte, but for the generation time and the source comment.
#include "cli/CliRun.h"
#include "model/SlidewrightDoc.h"
#include "model/SummaryInfo.h"
#include "script/ScriptTestSupport.h"
#include "support/PictureFixtures.h"
#include "support/RecordingPrompt.h"
#include "support/Succeeded.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

using namespace RecordKind;

namespace {

// The script without the lines that name when and from where it was written.
std::string WithoutTimeAndSource(const std::string& script)
{
    // Works line by line, so one differing line elsewhere still shows up in the comparison.
    // getline drops each newline and the loop puts one back, which leaves the two sides alike even
    // at the last line.
    std::istringstream lines(script);
    std::string kept, line;
    while (std::getline(lines, line)) {
        // A line goes out whole when it holds either marker anywhere; the text around the marker
        // is not compared.
        if (line.find(" - Generated RealPix script") == std::string::npos &&
            line.find("<!-- Source: ") == std::string::npos)
            kept += line + "\n";
    }
    return kept;
}

// One case of the round trip: the records, and all that is needed to write them as a script. The
// same document, mode and settings serve twice, for the original and for the script written from
// the import, so a difference can only come from what the import made of the text.
struct Golden {
    const char* name;
    std::vector<TestRecord> records;
    ScriptDocument document;
    ScriptSettings settings;
    // Last and with a default, so that a row of the table names it only when it publishes
    // remotely.
    PublishMode mode = PublishMode::Local;
};

// Pictures of every kind, as real files, in folder.
struct Pictures {
    // Building one writes the files; the members are just their paths. The files stay when the
    // object goes, and last as long as the folder does. The blank in "a photo.jpg" sends a name
    // with a space through the script as well.
    explicit Pictures(const std::filesystem::path& folder)
        : jpeg((folder / "a photo.jpg").string()), other((folder / "b.jpg").string()),
          gif((folder / "still.gif").string()), animation((folder / "bounce.gif").string()),
          png((folder / "title.png").string())
    {
        // Has to come before the pictures are written, since the folder is usually new; one that
        // is already there is no error.
        std::filesystem::create_directories(folder);
        WriteJpeg(jpeg, 64, 48);
        WriteJpeg(other, 40, 30);
        // The last argument is what separates the two GIFs: 1 for the still one, used as
        // GifPicture, and 3 for the one used as GifAnimation. The import has to tell them apart
        // again.
        WriteGif(gif, 16, 16, 1);
        WriteGif(animation, 16, 16, 3);
        WritePng(png, 20, 10);
    }
    std::string jpeg, other, gif, animation, png;
};

// Sets four fields and leaves the others at the defaults of ScriptSettings. The switches are kept
// as numbers, so true becomes 1 and false 0.
ScriptSettings Settings(int indent, int timeFormat, bool verbose, bool useNames)
{
    ScriptSettings settings;
    settings.indent = indent;
    settings.timeFormat = timeFormat;
    settings.verbose = verbose ? 1 : 0;
    settings.useName = useNames ? 1 : 0;
    return settings;
}

std::vector<Golden> MakeGoldens(const Pictures& p)
{
    // Values chosen to be awkward in markup: ampersands, quotes, angle brackets and a line break
    // inside the description. Each must be escaped on writing and read back as it was, or the
    // second script differs.
    ScriptDocument described = MakeDocument(320, 240);
    described.hasSummary = true;
    described.summaryTitle = "Tom & \"Jerry\" <live>";
    described.summaryAuthor = "Ann";
    described.summaryComments = "First line of the description\r\nand a second";
    described.player.url = "http://example.com/show?a=1&b=2";
    described.player.bitrate = 22050;
    // The first and last bytes differ, so swapping red and blue in only one direction would change
    // the text.
    described.player.background = 0x336699;

    // Zero means a size that is not set. The case names below tell what stands in for it: the size
    // of the first picture, or 320 x 213 where there is none.
    ScriptDocument unsized = MakeDocument(0, 0);
    ScriptDocument halfSized = MakeDocument(0, 240);

    const std::vector<TestRecord> example = {
        {JpegPicture, 10000, p.jpeg}, {CrossFade, 8000}, {JpegPicture, 10000, p.other}};
    // The order matters: wipes and pushes stand between two different pictures, Animate follows
    // its GIF animation, and the fades have a picture on their inner side. The picture of 0 ms
    // near the end checks that a record without any time of its own survives between two fades.
    const std::vector<TestRecord> everyKind = {
        {FirstPaletteColor + 12, 2000},            // navy
        {FadeIn, 1500, "http://example.com/in"},   //
        {JpegPicture, 4000, p.jpeg},               //
        {WipeRight, 1000, "http://example.com/w"}, //
        {PngPicture, 3000, p.png},                 //
        {WipeLeft, 1000},
        {JpegPicture, 3000, p.other},
        {WipeUp, 1000},
        {GifPicture, 3000, p.gif},
        {WipeDown, 1000},
        {JpegPicture, 3000, p.jpeg},
        {PushRight, 1000},
        {JpegPicture, 3000, p.other},
        {PushLeft, 1000, "http://example.com/p?x=1&y=2"},
        {JpegPicture, 3000, p.jpeg},
        {PushUp, 1000},
        {JpegPicture, 3000, p.other},
        {PushDown, 1000},
        {GifAnimation, 2000, p.animation},
        {Animate, 4000},
        {CrossFade, 2000, "http://example.com/x"},
        {JpegPicture, 3000, p.jpeg},
        {JpegPicture, 3000, p.other}, // two pictures in a row: a warning, as before
        {FadeOut, 2000, "http://example.com/out"},
        {CustomColor, 3000, "", 0x123456},
        {FirstPaletteColor + 5, 1000}, // red
        {FadeIn, 2000},
        {JpegPicture, 0, p.jpeg},
        {FadeOut, 1000},
        {FirstPaletteColor, 2000}, // black
    };
    // The first rows keep the same records and vary the settings or the document, so a failure
    // points at one feature. The records are copied into each row, but the picture files they name
    // must still exist when the row is run.
    return {
        {"the worked example", example, MakeDocument(), QuietSettings()},
        {"seconds time format", example, MakeDocument(), Settings(3, 0, false, true)},
        {"indent 0", example, MakeDocument(), Settings(0, 1, false, true)},
        {"indent 10, verbose", example, MakeDocument(), Settings(10, 1, true, true)},
        {"summary, link, bitrate, background and description", example, described, ScriptSettings{}},
        {"remote publication", example, MakeDocument(), QuietSettings(), PublishMode::Remote},
        {"every kind, colour names", everyKind, described, ScriptSettings{}},
        {"every kind, colour texts, seconds", everyKind, MakeDocument(), Settings(2, 0, true, false)},
        {"player size from the first picture", example, unsized, ScriptSettings{}},
        {"player height alone", example, halfSized, QuietSettings()},
        {"no picture: 320 x 213",
         {{FirstPaletteColor + 1, 3000}, {CustomColor, 2000, "", 0xABCDEF}},
         unsized,
         ScriptSettings{}},
    };
}

// The script the imported document writes, as the original was written.
std::string WriteImported(const std::string& documentPath, const Golden& golden)
{
    // The document keeps using the prompt it is given, so the prompt is declared first and
    // destroyed last.
    RecordingPrompt prompt;
    CSlidewrightDoc document(prompt);
    // An ASSERT would not compile here, as it returns without a value; a document that fails to
    // open is recorded and the function goes on.
    EXPECT_TRUE(Succeeded(document.OnOpenDocument(documentPath)));
    ScriptDocument written = MakeScriptDocument(document);
    // The report entries name the document; the original's name it again.
    written.title = golden.document.title;
    written.pathName = golden.document.pathName;
    // Collected from the imported rows, not from the golden's records, so that a path or kind the
    // import got wrong reaches the text that is compared.
    const PictureList pictures = CollectPictures(document.GetRows());
    std::ostringstream out;
    WriteScript(out, document.GetRows(), written, pictures, "demo.rp", golden.mode, golden.settings);
    return out.str();
}

// Writes the script as demo.rp in dir, imports it with the tool and returns the path of the
// document. Code 0 asks for more than a document: an import that has to report something ends with
// 1. The path comes back even when the code is wrong, and opening it then fails in the caller.
std::string Import(const TempDir& dir, const std::string& script, int expectedCode = 0)
{
    const std::string scriptPath = dir.WriteText("demo.rp", script).string();
    const std::string documentPath = dir.File("demo.rps").string();
    const CliRun run = RunTool({"import", scriptPath, "-o", documentPath});
    EXPECT_EQ(run.code, expectedCode) << run.err;
    return documentPath;
}

} // namespace

TEST(ImportRoundTrip, EveryGoldenScriptComesBackByteForByte)
{
    // This folder holds the pictures for all goldens and must outlive the loop; the script and
    // document of each golden get a folder of their own, so none can read what an earlier one
    // left.
    TempDir dir;
    const Pictures pictures(dir.Path() / "pics");
    for (const Golden& golden : MakeGoldens(pictures)) {
        SCOPED_TRACE(golden.name);
        TempDir work;
        if (golden.mode == PublishMode::Remote) {
            // A remote publication's pictures lie in image/ beside the script.
            const Pictures copies(work.Path() / "image");
        }
        const RecordRows rows = MakeRows(golden.records);
        const std::string original = RunScript(rows, golden.document, golden.settings, golden.mode);
        const std::string documentPath = Import(work, original);
        EXPECT_EQ(WithoutTimeAndSource(WriteImported(documentPath, golden)), WithoutTimeAndSource(original));
    }
}

// The records themselves, for the worked example: the durations, the kinds
// by the files' content and the full paths.
TEST(ImportRoundTrip, TheWorkedExampleGivesItsRecords)
{
    TempDir dir;
    const Pictures p(dir.Path() / "pics");
    const Golden golden{"example",
                        {{JpegPicture, 10000, p.jpeg}, {CrossFade, 8000}, {GifAnimation, 10000, p.animation}},
                        MakeDocument(),
                        QuietSettings()};
    const std::string documentPath = Import(dir, RunScript(MakeRows(golden.records), golden.document, golden.settings));
    RecordingPrompt prompt;
    CSlidewrightDoc document(prompt);
    ASSERT_TRUE(Succeeded(document.OnOpenDocument(documentPath)));
    const std::vector<CRealPixRecord> expected = {MakeRecord(JpegPicture, 10000, p.jpeg), MakeRecord(CrossFade, 8000),
                                                  MakeRecord(GifAnimation, 10000, p.animation)};
    EXPECT_EQ(document.GetRecords(), expected);
    // Size and bitrate belong to no record; they travel in the head of the script.
    EXPECT_EQ(document.GetPlayer().width, 320);
    EXPECT_EQ(document.GetPlayer().height, 240);
    EXPECT_EQ(document.GetPlayer().bitrate, 40000);
}

// The bundled example as make-example.sh makes it: pictures by absolute
// paths, every output setting at its default.
TEST(ImportRoundTrip, TheBundledExample)
{
    TempDir dir;
    std::ifstream in(SW_SOURCE_DIR "/examples/demo.json");
    std::stringstream json;
    json << in.rdbuf();
    std::string description = json.str();
    // Puts the source folder right after the opening quote of each picture path. The quote is then
    // followed by that folder, so the same path is not found twice. Stepping 20 characters on
    // cannot skip a match: quote, slash and "examples/pictures/" alone make 20, and the folder's
    // own length comes on top.
    for (std::size_t at = 0; (at = description.find("\"examples/pictures/", at)) != std::string::npos;)
        description.replace(at + 1, 0, SW_SOURCE_DIR "/"), at += 20;
    const std::string source = dir.WriteText("demo.json", description).string();
    const std::string demo = dir.File("demo.rps").string();
    ASSERT_EQ(RunTool({"create", demo, source}).code, 0);
    const CliRun script = RunTool({"script", demo, "--name", "demo.rp"});
    ASSERT_EQ(script.code, 0) << script.err;
    // Makes sure the script carries a description at all; without it the comparison at the end
    // would say nothing about how one is read back.
    ASSERT_NE(script.out.find("Document description:"), std::string::npos);

    // A second folder, so the import has neither the first document nor its JSON beside the
    // script.
    TempDir work;
    const std::string imported = work.File("imported.rps").string();
    const CliRun run = RunTool({"import", work.WriteText("demo.rp", script.out).string(), "-o", imported});
    ASSERT_EQ(run.code, 0) << run.err;
    const CliRun again = RunTool({"script", imported, "--name", "demo.rp"});
    ASSERT_EQ(again.code, 0) << again.err;
    EXPECT_EQ(WithoutTimeAndSource(again.out), WithoutTimeAndSource(script.out));
}
