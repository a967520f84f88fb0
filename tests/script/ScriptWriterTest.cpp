/*
 * Runs small presentations through RunScript and compares the text that comes back, whole, line by
 * line or by exact pieces. The rows come from MakeRows or ExampleRows, the document from
 * MakeDocument, and a test changes just the fields it is about before the run. QuietSettings
 * leaves out the explanatory comments that default ScriptSettings write, so the same element has a
 * different line index in the two forms. One test also calls FormatComment and BreakCommentDashes
 * directly, and one hands the script to an XML parser.
 */
#include "ScriptTestSupport.h"

#include "script/ScriptText.h"
#include "support/Command.h"
#include "support/PictureFixtures.h"
#include "support/PinnedClock.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdio>

using namespace RecordKind;

namespace {

const std::string kVersionLine = Comment("   ", "Slidewright v. 1.9 report:");

// The worked example: JPEG a (10 s), cross fade (8 s), JPEG b (10 s).
RecordRows ExampleRows()
{
    // Times are in milliseconds. The cross fade stands between the pictures it joins, and the
    // whole lasts 10000 + 8000 + 10000 = 28000, the duration in the head.
    return MakeRows(
        {{JpegPicture, 10000, "/srv/pics/a.jpg"}, {CrossFade, 8000}, {JpegPicture, 10000, "/srv/pics/b.jpg"}});
}

} // namespace

TEST(ScriptWriter, WorkedExampleByteForByte)
{
    std::string counts;
    const std::string script = RunScript(ExampleRows(), MakeDocument(), QuietSettings(), PublishMode::Local, &counts);
    // An element starts at the sum of the durations before it: 0 for a, 10000 for the cross fade.
    // Nothing leads into a, so it gets a wipe of duration 0, while b is brought in by the cross
    // fade and gets no wipe of its own.
    const std::string expected =
        "<imfl>\r\n"
        "\r\n"
        "   <head\r\n"
        "      bitrate=\"40000\"\r\n"
        "      timeformat=\"milliseconds\"\r\n"
        "      width=\"320\"\r\n"
        "      height=\"240\"\r\n"
        "      background-color=\"#000000\"\r\n"
        "      duration=\"28000\"\r\n"
        "   />\r\n"
        "\r\n"
        "   <image handle=\"1\" name=\"file:///srv/pics/a.jpg\"/>\r\n"
        "   <image handle=\"2\" name=\"file:///srv/pics/b.jpg\"/>\r\n"
        "\r\n"
        "   <wipe start=\"0\" type=\"normal\" direction=\"right\" duration=\"0\" target=\"1\"/>\r\n"
        "   <crossfade start=\"10000\" duration=\"8000\" target=\"2\"/>\r\n"
        "\r\n" +
        kVersionLine + Comment("   ", "demo.rp - 0 error(s), 0 warning(s)") +
        "\r\n"
        "</imfl>\r\n";
    EXPECT_EQ(script, expected);
    EXPECT_EQ(counts, "0 error(s), 0 warning(s)");
    // The closing comment is ind1 plus 81 characters.
    EXPECT_EQ(kVersionLine.size(), 3u + 81u + 2u);
}

TEST(ScriptWriter, SecondsTimeFormat)
{
    ScriptSettings settings = QuietSettings();
    settings.timeFormat = 0;
    const std::vector<std::string> lines = SplitCrLf(RunScript(ExampleRows(), MakeDocument(), settings));
    // The checks below rely on this layout, counted from 0: head at 2 to 9, images at 11 and 12,
    // sequence at 14 and 15. ASSERT stops the test before an index could run past the end.
    ASSERT_EQ(lines.size(), 21u);
    EXPECT_EQ(lines[4], "      timeformat=\"dd:hh:mm:ss.xyz\"");
    EXPECT_EQ(lines[8], "      duration=\"28.000\"");
    // The duration of this immediate wipe is a bare 0 in seconds as well; only its start follows
    // the time format.
    EXPECT_EQ(lines[14], "   <wipe start=\"0.000\" type=\"normal\" direction=\"right\" duration=\"0\" target=\"1\"/>");
    EXPECT_EQ(lines[15], "   <crossfade start=\"10.000\" duration=\"8.000\" target=\"2\"/>");
}

TEST(ScriptWriter, IndentZeroAndTen)
{
    for (const int indent : {0, 10}) {
        ScriptSettings settings = QuietSettings();
        settings.indent = indent;
        const std::vector<std::string> lines = SplitCrLf(RunScript(ExampleRows(), MakeDocument(), settings));
        const std::string ind1(static_cast<std::size_t>(indent), ' ');
        // Attributes sit at twice the indent: with 10, the head line has 10 blanks before it and
        // bitrate has 20.
        const std::string ind2(static_cast<std::size_t>(indent * 2), ' ');
        ASSERT_EQ(lines.size(), 21u) << indent;
        EXPECT_EQ(lines[2], ind1 + "<head");
        EXPECT_EQ(lines[3], ind2 + "bitrate=\"40000\"");
        EXPECT_EQ(lines[9], "   />") << "the head always closes with three blanks";
        EXPECT_EQ(lines[11], ind1 + "<image handle=\"1\" name=\"file:///srv/pics/a.jpg\"/>");
        EXPECT_EQ(lines[15], ind1 + "<crossfade start=\"10000\" duration=\"8000\" target=\"2\"/>");
        // SplitCrLf takes the line end off and Comment includes one, so it is put back for the
        // comparison.
        EXPECT_EQ(lines[17] + "\r\n", Comment(ind1, "Slidewright v. 1.9 report:"));
    }
}

TEST(ScriptWriter, VerboseHeaderAndSummaryHead)
{
    const PinnedClock clock(0);
    ScriptDocument document = MakeDocument();
    document.hasSummary = true;
    document.summaryTitle = "Tom & \"Jerry\" <live>";
    document.summaryAuthor = "Ann";
    document.player.url = "http://example.com/show?a=1&b=2";
    const std::string script = RunScript(ExampleRows(), document, ScriptSettings{});
    const std::vector<std::string> lines = SplitCrLf(script);

    ASSERT_GE(lines.size(), 22u);
    EXPECT_NE(lines[2].find(" - Generated RealPix script"), std::string::npos);
    EXPECT_EQ(lines[3] + "\r\n", Comment("   ", "Source: /srv/work/demo.rps"));
    EXPECT_EQ(lines[4], "");
    EXPECT_EQ(lines[5], "   <head");
    EXPECT_EQ(lines[6], "      title=\"Tom &amp; &quot;Jerry&quot; &lt;live&gt;\"");
    EXPECT_EQ(lines[7], "      author=\"Ann\"");
    EXPECT_EQ(lines[8], "      url=\"http://example.com/show?a=1&amp;b=2\"");
    EXPECT_EQ(lines[9], "      bitrate=\"40000\"");
    EXPECT_NE(script.find("\r\n\r\n" + Comment("   ", "Picture source files:") + "\r\n   <image handle=\"1\""),
              std::string::npos);
    EXPECT_NE(script.find("\r\n\r\n" + Comment("   ", "Presentation sequence:") + "\r\n   <wipe start"),
              std::string::npos);

    // Without a path name the source is the quoted title; without a summary
    // object its title is not written.
    document.pathName.clear();
    // The title text set above stays in place, so the last check shows that the flag decides, not
    // an empty string.
    document.hasSummary = false;
    const std::string untitled = RunScript(ExampleRows(), document, ScriptSettings{});
    EXPECT_NE(untitled.find(Comment("   ", "Source: 'demo'")), std::string::npos);
    EXPECT_EQ(untitled.find("title="), std::string::npos);
}

TEST(ScriptWriter, RemoteImagesUseTheFileNameInTheImageFolder)
{
    // Four pictures but three handles: a.jpg comes twice, and A.jpg counts as another file because
    // case matters. The source folders differ, yet the remote form puts every name under image/.
    const RecordRows rows = MakeRows({{JpegPicture, 10000, "/srv/pics/a.jpg"},
                                      {WipeRight, 3000},
                                      {PngPicture, 10000, "/srv/other/b&c.png"},
                                      {WipeRight, 3000},
                                      {JpegPicture, 10000, "/srv/pics/a.jpg"},
                                      {WipeLeft, 3000},
                                      {JpegPicture, 10000, "/srv/pics/A.jpg"}});
    const std::string script = RunScript(rows, MakeDocument(), QuietSettings(), PublishMode::Remote);
    EXPECT_NE(script.find("   <image handle=\"1\" name=\"image/a.jpg\"/>\r\n"
                          "   <image handle=\"2\" name=\"image/b&amp;c.png\"/>\r\n"
                          "   <image handle=\"3\" name=\"image/A.jpg\"/>\r\n\r\n"),
              std::string::npos);
    // The repeated picture keeps its handle.
    EXPECT_NE(script.find("start=\"23000\" duration=\"3000\" target=\"1\"/>"), std::string::npos);
    // 10000 + 3000 + 10000 puts the second wipe at 23000; another 3000 + 10000 puts the third at
    // 36000.
    EXPECT_NE(script.find("start=\"36000\" duration=\"3000\" target=\"3\"/>"), std::string::npos);
}

// A control character in a picture's file name or a link is percent-encoded,
// so the script stays well-formed and still names that very file or address.
TEST(ScriptWriter, UrlsEncodeTheCharactersXmlForbids)
{
    // The literal is split after \x01 because a hex escape takes in every hex digit that follows,
    // so the b would become part of it. The ? after \x03 is no hex digit and needs no split.
    const RecordRows rows = MakeRows({{JpegPicture, 10000,
                                       "/srv/pics/a\x01"
                                       "b 100%.jpg"},
                                      {CrossFade, 3000, "http://link/\x03?a=%41"},
                                      {JpegPicture, 10000, "/srv/pics/b.jpg"}});
    // Both forms write the control character as %01 and the percent sign of the name as %25, so
    // that it is not read as the start of an escape. They differ on the blank: kept in the local
    // form, %20 in the remote one.
    for (const PublishMode mode : {PublishMode::Local, PublishMode::Remote}) {
        const std::string script = RunScript(rows, MakeDocument(), QuietSettings(), mode);
        const std::string name =
            mode == PublishMode::Local ? "file:///srv/pics/a%01b 100%25.jpg" : "image/a%01b%20100%25.jpg";
        EXPECT_NE(script.find("<image handle=\"1\" name=\"" + name + "\"/>"), std::string::npos) << script;
        // A link is taken as an address that is already encoded: %41 stays, since %2541 would name
        // something else.
        EXPECT_NE(script.find("url=\"http://link/%03?a=%41\"/>"), std::string::npos) << script;
    }
}

TEST(ScriptWriter, CommentsCannotBeEndedEarly)
{
    // XML allows no double dash inside a comment, and one followed by > would end it. A blank goes
    // between adjacent dashes; dashes that already stand apart are left alone.
    EXPECT_EQ(BreakCommentDashes("a--b"), "a- -b");
    EXPECT_EQ(BreakCommentDashes("---"), "- - -");
    EXPECT_EQ(BreakCommentDashes("----->"), "- - - - ->");
    EXPECT_EQ(BreakCommentDashes("-a- -b-"), "-a- -b-");
    // FormatComment gives "\n"; the output turns it into CR LF.
    auto withLf = [](std::string line) { return line.erase(line.size() - 2, 1); };
    EXPECT_EQ(FormatComment("", "x-->y"), withLf(Comment("", "x- ->y")));
    // CR and LF each become one blank, hence the two blanks, and the comment stays on one line.
    EXPECT_EQ(FormatComment("", "line\r\nbreak"), withLf(Comment("", "line  break")));
    // Broken before the cut: the blank a pair gains pushes its second dash out.
    const std::string x66(66, 'x');
    EXPECT_EQ(FormatComment("", x66 + "--tail"), withLf(Comment("", x66 + "- ")));
    // Builds 34 pairs of dash and blank, the 68 characters that remain of the long run after
    // breaking and cutting.
    std::string pairs;
    while (pairs.size() < 68)
        pairs += "- ";
    EXPECT_EQ(FormatComment("", std::string(200000, '-')), withLf(Comment("", pairs)));

    ScriptDocument document = MakeDocument();
    document.pathName = "/srv/odd--name-->.rps";
    const std::string script = RunScript(ExampleRows(), document, ScriptSettings{});
    EXPECT_NE(script.find(Comment("   ", "Source: /srv/odd- -name- ->.rps")), std::string::npos);
}

TEST(ScriptWriter, DescriptionBlockWrapping)
{
    // Words of five characters, each followed by a blank, so the blanks lie at 5, 11, 17 and so on
    // in steps of 6. The cut to 100 leaves the last word incomplete.
    const std::string hundred = [] {
        std::string text;
        for (int i = 0; text.size() < 100; ++i)
            text += "word" + std::to_string(i % 10) + " ";
        return text.substr(0, 100);
    }();
    const std::string noBlanks(100, 'x');
    struct Case {
        const char* name;
        std::string comments;
        std::vector<std::string> lines;
    };
    // The first blank of hundred from position 52 on is at 53, so the split gives 53 characters,
    // drops the blank and leaves 46. Where there is no such blank, pieces of 62 are taken: 200 = 3
    // * 62 + 14. With 70 letters before the break, the blank found is at 74, behind the break; of
    // that piece the first 68 characters are kept, all of them x.
    const std::vector<Case> cases = {
        {"leading white space dropped, short lines", " \t\r\nfirst\r\nsecond", {"first", "second"}},
        {"a bare line feed ends a line too", "first\nsecond", {"first", "second"}},
        {"one long line keeps its first 68", hundred, {hundred.substr(0, 68)}},
        {"a long line before a break splits at a blank from 52 on",
         hundred + "\r\nend",
         {hundred.substr(0, hundred.find(' ', 52)), hundred.substr(hundred.find(' ', 52) + 1, 68), "end"}},
        {"no blank from 52 on: 62 characters",
         noBlanks + "\r\nend",
         {noBlanks.substr(0, 62), noBlanks.substr(62, 38), "end"}},
        {"a line of 66 stays whole", std::string(66, 'y') + "\r\nz", {std::string(66, 'y'), "z"}},
        {"a long line without blanks goes in pieces of 62",
         std::string(200, 'x') + "\r\nend",
         {noBlanks.substr(0, 62), noBlanks.substr(0, 62), noBlanks.substr(0, 62), std::string(14, 'x'), "end"}},
        {"the blank may lie past the line break", std::string(70, 'x') + "\r\nab cd", {std::string(68, 'x'), "cd"}},
        {"empty lines are kept", "a\r\n\r\nb", {"a", "", "b"}},
    };
    for (const Case& c : cases) {
        ScriptDocument document = MakeDocument();
        document.hasSummary = true;
        document.summaryComments = c.comments;
        const std::string script = RunScript(ExampleRows(), document, ScriptSettings{});
        std::string block = Comment("   ", "Document description:");
        for (const std::string& line : c.lines)
            block += Comment("   ", line);
        // The block must have an empty line on either side and stand directly ahead of the head,
        // so an extra or missing line fails too.
        EXPECT_NE(script.find("\r\n\r\n" + block + "\r\n   <head\r\n"), std::string::npos) << c.name << "\n" << script;
    }

    // Only white space, or Verbose off: no block.
    ScriptDocument document = MakeDocument();
    document.hasSummary = true;
    document.summaryComments = " \r\n ";
    EXPECT_EQ(RunScript(ExampleRows(), document, ScriptSettings{}).find("Document description:"), std::string::npos);
    document.summaryComments = "text";
    EXPECT_EQ(RunScript(ExampleRows(), document, QuietSettings()).find("Document description:"), std::string::npos);
}

TEST(ScriptWriter, PlayerDimensionsFromTheFirstPicture)
{
    TempDir dir;
    const std::string picture = dir.File("first.png").string();
    WritePng(picture, 64, 48);
    const std::string missing = dir.File("missing.jpg").string();
    const std::string entryWarning =
        "\r\n" + Comment("   ", "Syntax warning: ") + Comment("   ", "Player dimensions haven't been initialized.");
    const std::string entryError =
        "\r\n" + Comment("   ", "Syntax error: ") + Comment("   ", "Player dimensions haven't been initialized.");
    struct Case {
        const char* name;
        std::vector<TestRecord> records;
        int width, height;
        std::string entry, size, counts;
    };
    // A width or height of 0 means that the size is not set, and then both values are settled
    // anew: 0 by 240 becomes 64 by 48, and 320 by 0 becomes 320 by 213. An unreadable first
    // picture raises the report from warning to error. With 100 by 80 given, the missing file goes
    // unreported.
    const std::vector<Case> cases = {
        {"readable picture, no size",
         {{JpegPicture, 10000, picture}},
         0,
         0,
         entryWarning,
         "width=\"64\"\r\n      height=\"48\"",
         "0 error(s), 1 warning(s)"},
        {"readable picture, width only unset",
         {{JpegPicture, 10000, picture}},
         0,
         240,
         entryWarning,
         "width=\"64\"\r\n      height=\"48\"",
         "0 error(s), 1 warning(s)"},
        {"unreadable picture",
         {{JpegPicture, 10000, missing}},
         0,
         0,
         entryError,
         "width=\"320\"\r\n      height=\"213\"",
         "1 error(s), 0 warning(s)"},
        {"no picture: reported, not counted",
         {{RecordKind::FirstPaletteColor}},
         320,
         0,
         entryWarning,
         "width=\"320\"\r\n      height=\"213\"",
         "0 error(s), 0 warning(s)"},
        {"size set: nothing reported",
         {{JpegPicture, 10000, missing}},
         100,
         80,
         "",
         "width=\"100\"\r\n      height=\"80\"",
         "0 error(s), 0 warning(s)"},
    };
    for (const Case& c : cases) {
        std::string counts;
        const std::string script = RunScript(MakeRows(c.records), MakeDocument(c.width, c.height), ScriptSettings{},
                                             PublishMode::Local, &counts);
        // The report follows the head: a comment cannot stand between attributes.
        EXPECT_NE(script.find("   <head\r\n      bitrate=\"40000\"\r\n"), std::string::npos) << c.name;
        EXPECT_NE(script.find("\r\n   />\r\n" + c.entry + "\r\n"), std::string::npos) << c.name;
        EXPECT_NE(script.find(c.size), std::string::npos) << c.name;
        EXPECT_EQ(counts, c.counts) << c.name;
        EXPECT_NE(script.find(Comment("   ", "demo.rp - " + c.counts)), std::string::npos) << c.name;
    }
}

TEST(ScriptWriter, ScriptIsWellFormedXmlWithTheSizeReport)
{
    // An XML reader of its own (Python's expat) reads the head of a
    // presentation without a player size, with and without the report's
    // second line, title and author.
    TempDir dir;
    struct Case {
        const char* name;
        std::vector<TestRecord> records;
        bool verbose;
        bool summary;
    };
    const std::vector<Case> cases = {
        {"new document, no pictures", {{RecordKind::FirstPaletteColor}}, false, false},
        {"unreadable picture, verbose", {{JpegPicture, 10000, dir.File("missing.jpg").string()}}, true, true},
        {"colour and fade in, verbose", {{RecordKind::FirstPaletteColor}, {FadeIn, 2000}}, true, false},
    };
    for (const Case& c : cases) {
        // A size of 0 by 0 forces the report, and none of the cases has a readable picture, so
        // each ends with the fallback of 320 by 213.
        ScriptDocument document = MakeDocument(0, 0);
        document.hasSummary = c.summary;
        document.summaryTitle = "Title";
        document.summaryAuthor = "Author";
        ScriptSettings settings;
        settings.verbose = c.verbose ? 1 : 0;
        const std::string script = RunScript(MakeRows(c.records), document, settings);
        // Without a report in the script, the parse below would prove nothing about it.
        ASSERT_NE(script.find("Syntax "), std::string::npos) << c.name;
        const std::string path = dir.WriteText("check.rp", script).string();
        // The Python code stands in single quotes for the shell and so uses double quotes inside.
        // Error output is merged in, so that a parser message shows up when a check fails.
        const CommandResult result = RunCommand(
            std::string(kSystemPython) +
            " -c 'import sys, xml.dom.minidom as m; h = m.parse(sys.argv[1]).getElementsByTagName(\"head\")[0];"
            " print(\" \".join(h.getAttribute(a) for a in (\"width\", \"height\", \"bitrate\")))' " +
            ShellQuote(path) + " 2>&1");
        EXPECT_EQ(result.exitCode, 0) << c.name << "\n" << result.output;
        EXPECT_EQ(result.output, "320 213 40000\n") << c.name;
    }
}

TEST(ScriptWriter, OutOfRangeSettingsAndDurationsStayBounded)
{
    ScriptSettings settings = QuietSettings();
    settings.indent = 1 << 30; // a damaged profile
    // The starts add up to 0, 2000000000 and 4000000000, and the total to 6000000000. The last two
    // do not fit an int and are held at INT_MAX, 2147483647, instead of wrapping to a negative
    // time.
    const RecordRows rows = MakeRows({{JpegPicture, 2000000000, "/p/a.jpg"},
                                      {JpegPicture, 2000000000, "/p/a.jpg"},
                                      {JpegPicture, 2000000000, "/p/a.jpg"}});
    const std::vector<std::string> lines = SplitCrLf(RunScript(rows, MakeDocument(), settings));
    // Both indents stop at 72 blanks: the attributes get 72 as well, not twice that.
    const std::string ind(72, ' ');
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(lines[2], ind + "<head");
    EXPECT_EQ(lines[3], ind + "bitrate=\"40000\"");
    // A negative indent counts as none, for the head line and its attributes alike.
    settings.indent = INT_MIN;
    const std::vector<std::string> flush = SplitCrLf(RunScript(rows, MakeDocument(), settings));
    ASSERT_GE(flush.size(), 4u);
    EXPECT_EQ(flush[2], "<head");
    EXPECT_EQ(flush[3], "bitrate=\"40000\"");
    const std::string all = RunScript(rows, MakeDocument(), QuietSettings());
    EXPECT_NE(all.find("<wipe start=\"2000000000\""), std::string::npos);
    EXPECT_NE(all.find("<wipe start=\"2147483647\""), std::string::npos);
    EXPECT_NE(all.find("duration=\"2147483647\""), std::string::npos);
}
