/*
 * Checks how a RealPix script's text becomes records, player settings and document texts, and how
 * the writer's own comments are read back from such a text. Import wraps a case's elements in a
 * fixed head and three images and hands the text to the importer, with Locate as the callback that
 * answers for each picture name. No picture file is opened here, so the expected paths follow from
 * the names alone. ReadWriterComments is exercised separately, on literal text.
 */
#include "import/ScriptImport.h"
#include "import/WriterComments.h"
#include "model/RecordKind.h"

#include <gtest/gtest.h>

using namespace RecordKind;

namespace {

// Names stand for themselves under /pics; web addresses have no copy.
ScriptPicture Locate(const std::string& name)
{
    ScriptPicture picture;
    picture.web = name.rfind("http", 0) == 0;
    if (!picture.web)
        picture.path = "/pics/" + name;
    return picture;
}

// A case's elements may use targets 1 to 3 without declaring them; any other handle needs its own
// image element. A caller that passes a head replaces the default 20000 ms duration, so it must
// give one itself if it needs one.
ImportedScript Import(const std::string& elements, const std::string& head = "duration=\"20000\"")
{
    const std::string script = "<imfl>\n<head width=\"80\" height=\"60\" bitrate=\"1\" timeformat=\"milliseconds\" " +
                               head +
                               "/>\n"
                               "<image handle=\"1\" name=\"a.jpg\"/>\n"
                               "<image handle=\"2\" name=\"b.png\"/>\n"
                               "<image handle=\"3\" name=\"c.gif\"/>\n" +
                               elements + "</imfl>\n";
    return ImportRealPixScript(script.data(), script.size(), Locate);
}

} // namespace

// The records each arrangement of elements becomes, with their durations.
TEST(ScriptImport, ElementsBecomeRecords)
{
    // Only the number of notes is compared, so their wording can change without touching the
    // table.
    struct Case {
        const char* name;
        std::string elements;
        std::vector<CRealPixRecord> records;
        std::size_t notes;
    };
    // The durations in each row add up to the head's 20000 ms, since the last picture or colour
    // holds until the end. In the second row the colour takes 1000, the fade 1000, the picture
    // 3000 (from 2000 to 5000) and the cross fade 2000, which leaves 13000. An effect is followed
    // by a record for what it reveals, even at 0 ms when the next effect cuts in, as in the push
    // row.
    const std::vector<Case> cases = {
        {"a late first element: the background until then",
         "<fadein start=\"2000\" duration=\"1000\" target=\"1\"/>\n",
         {MakeRecord(FirstPaletteColor, 2000, "", 0), MakeRecord(FadeIn, 1000),
          MakeRecord(JpegPicture, 17000, "/pics/a.jpg")},
         0},
        {"a fade in after a picture is a cross fade, a cross fade after a colour a fade in",
         "<fill start=\"0\" color=\"#102030\"/>\n<crossfade start=\"1000\" duration=\"1000\" target=\"1\"/>\n"
         "<fadein start=\"5000\" duration=\"2000\" target=\"2\" url=\"http://x/\"/>\n",
         {MakeRecord(CustomColor, 1000, "", 0x302010), MakeRecord(FadeIn, 1000),
          MakeRecord(JpegPicture, 3000, "/pics/a.jpg"), MakeRecord(CrossFade, 2000, "http://x/"),
          MakeRecord(PngPicture, 13000, "/pics/b.png")},
         0},
        {"a zero wipe is the picture alone; one with a link keeps its wipe",
         "<wipe start=\"0\" type=\"normal\" direction=\"right\" duration=\"0\" target=\"1\"/>\n"
         "<wipe start=\"4000\" type=\"normal\" direction=\"right\" duration=\"0\" target=\"2\" url=\"http://y/\"/>\n",
         {MakeRecord(JpegPicture, 4000, "/pics/a.jpg"), MakeRecord(WipeRight, 0, "http://y/"),
          MakeRecord(PngPicture, 16000, "/pics/b.png")},
         0},
        {"an animation not on the display is shown at its start",
         "<fill start=\"0\" color=\"white\"/>\n<animate start=\"1000\" duration=\"3000\" target=\"3\"/>\n"
         "<fadeout start=\"4000\" duration=\"1000\" color=\"lime\"/>\n",
         {MakeRecord(FirstPaletteColor + 1, 1000, "", 0xFFFFFF), MakeRecord(GifAnimation, 0, "/pics/c.gif"),
          MakeRecord(Animate, 3000), MakeRecord(FadeOut, 1000), MakeRecord(FirstPaletteColor + 9, 15000, "", 0x00FF00)},
         0},
        {"an effect that starts while one runs cuts it short",
         "<fadein start=\"0\" duration=\"3000\" target=\"1\"/>\n"
         "<wipe type=\"push\" direction=\"down\" start=\"1000\" duration=\"1000\" target=\"2\"/>\n",
         {MakeRecord(FadeIn, 1000), MakeRecord(JpegPicture, 0, "/pics/a.jpg"), MakeRecord(PushDown, 1000),
          MakeRecord(PngPicture, 18000, "/pics/b.png")},
         1},
        {"one that starts before the one before starts with it",
         "<fill start=\"3000\" color=\"red\"/>\n<fill start=\"1000\" color=\"blue\"/>\n",
         {MakeRecord(FirstPaletteColor, 3000, "", 0), MakeRecord(FirstPaletteColor + 5, 0, "", 0x0000FF),
          MakeRecord(FirstPaletteColor + 13, 17000, "", 0xFF0000)},
         1},
        {"a picture at a web address is left out with its effects",
         "<image handle=\"4\" name=\"http://far/d.jpg\"/>\n<fadein start=\"0\" duration=\"1000\" target=\"4\"/>\n"
         "<fill start=\"2000\" color=\"black\"/>\n",
         {MakeRecord(FirstPaletteColor, 2000, "", 0), MakeRecord(FirstPaletteColor, 18000, "", 0)},
         1},
    };
    for (const Case& row : cases) {
        // Names the row in a failure message; the checks below don't stop the loop, so the
        // remaining rows still run.
        SCOPED_TRACE(row.name);
        const ImportedScript script = Import(row.elements);
        EXPECT_EQ(script.records, row.records);
        EXPECT_EQ(script.notes.size(), row.notes);
        EXPECT_EQ(script.failure, "");
    }
}

TEST(ScriptImport, HeadAndNothingUsable)
{
    const ImportedScript script = Import(
        "<fill start=\"0\" color=\"navy\"/>\n",
        "duration=\"5.5\" title=\"T\" author=\"A\" copyright=\"C\" url=\"http://u/\" background-color=\"#FF8000\"");
    EXPECT_EQ(script.player.width, 80);
    EXPECT_EQ(script.player.bitrate, 1);
    // Red sits in the lowest byte of a colour value, so #FF8000 turns into 0x0080FF.
    EXPECT_EQ(script.player.background, 0x0080FF);
    EXPECT_EQ(script.player.url, "http://u/");
    EXPECT_EQ(script.title, "T");
    EXPECT_EQ(script.author, "A");
    EXPECT_EQ(script.comments, "Copyright: C");
    // The fill starts at 0, so no background record comes before it. The check is an ASSERT, which
    // ends the test here if the count differs.
    ASSERT_EQ(script.records.size(), 1u);

    // A view change alone yields no record, and that is reported as a failure rather than as an
    // empty success.
    EXPECT_EQ(Import("<viewchange start=\"0\" duration=\"1000\"/>\n").failure,
              "nothing to import: the script shows no picture, colour or effect that records can hold");
    const std::string html = "<html/>";
    EXPECT_NE(ImportRealPixScript(html.data(), html.size(), Locate).failure, "");
}

// Only our writer's comments count: its description block after its header,
// its size note right after the head.
TEST(ScriptImport, WriterComments)
{
    const std::string pad(40, ' ');
    const WriterComments ours = ReadWriterComments(
        "<imfl>\r\n\r\n   <!-- 01/04/27 - Generated RealPix script" + pad + "-->\r\n   <!-- Source: /a.rps" + pad +
        "-->\r\n\r\n   <!-- Document description:" + pad + "-->\r\n   <!-- One" + pad + "-->\r\n   <!-- Two" + pad +
        "-->\r\n\r\n   <head\r\n   width=\"1\"\r\n   />\r\n\r\n   <!-- Syntax warning:" + pad + "-->\r\n</imfl>");
    EXPECT_EQ(ours.description, "One\r\nTwo");
    EXPECT_TRUE(ours.playerSizeUnset);
    EXPECT_EQ(ours.headLine, 10);

    const WriterComments handWritten =
        ReadWriterComments("<!-- Document description: -->\n<IMFL>\n<!-- <head is not here -->\n<HEAD width='1'/>\n"
                           "<!-- a note -->\n</IMFL>");
    EXPECT_EQ(handWritten.description, "");
    EXPECT_FALSE(handWritten.playerSizeUnset);
    EXPECT_EQ(handWritten.headLine, 4);
    // Lines count from 1, so 0 means that no head was found; a comment that never ends must give
    // that result too.
    EXPECT_EQ(ReadWriterComments("<imfl><!-- unterminated").headLine, 0);
}
