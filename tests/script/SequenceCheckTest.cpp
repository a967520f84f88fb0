/*
 * Feeds short lists of records to the script writer and compares what it writes for the sequence,
 * character by character, with text put together by small helpers. A SequenceCase holds the
 * records, the expected text and the totals; the parameterized test runs the script in verbose
 * form, cuts out the sequence with SequencePart and checks the totals in both places where they
 * appear. Two tests after the table cover what quiet settings, colour codes and a long title do to
 * the report entries.
 */
#include "ScriptTestSupport.h"

#include "script/ScriptReport.h"

#include <gtest/gtest.h>

using namespace RecordKind;

// Every row of the decision table and every message of the check: the
// sequence part of the script (report entries and elements) and the counts.
// Pictures: a.jpg is handle 1, b.jpg handle 2 (in order of appearance).

namespace {

// The fields are kind, duration, path or link, and colour. The records are shared by the cases, so
// a changed duration here moves the expected start times throughout the table.
const TestRecord A{JpegPicture, 10000, "/p/a.jpg"};
const TestRecord B{JpegPicture, 10000, "/p/b.jpg"};
// Anim and Gif use the path of A on purpose of the handle: the same path gives handle 1 whatever
// the kind of the record.
const TestRecord Anim{GifAnimation, 10000, "/p/a.jpg"};
const TestRecord Gif{GifPicture, 10000, "/p/a.jpg"};
const TestRecord Black{FirstPaletteColor, 10000};
const TestRecord White{FirstPaletteColor + 1, 10000};
const TestRecord Red{FirstPaletteColor + 5, 10000};
// Red is in the low byte: 0x0080FF has FF for red, 80 for green and 00 for blue, and is written as
// #FF8000.
const TestRecord Custom{CustomColor, 10000, "", 0x0080FF};

// The link goes into the field that holds the path of a picture. When it is empty, the expected
// elements have no url attribute.
TestRecord Effect(int kind, int duration = 5000, const char* link = "")
{
    return TestRecord{kind, duration, link};
}

// An entry is an empty line, a line with class, title and record number, and a line with the
// message. Record numbers count from 1. The second line is there in verbose form only.
std::string Entry(const char* cls, int record, int message)
{
    return "\r\n" + Comment("   ", std::string("Syntax ") + cls + ": demo, record " + std::to_string(record)) +
           Comment("   ", GetScriptMessage(message));
}

std::string Line(const std::string& element)
{
    return "   " + element + "\r\n";
}

// The element for a picture that no effect brings in: it appears at once. Its start comes before
// type and direction, whereas a wipe made from an effect record has start after them, so this
// helper does not fit those.
std::string Wipe0(int start, int target)
{
    return Line("<wipe start=\"" + std::to_string(start) +
                "\" type=\"normal\" direction=\"right\" duration=\"0\" target=\"" + std::to_string(target) + "\"/>");
}

std::string Fill(int start, const char* color)
{
    return Line("<fill start=\"" + std::to_string(start) + "\" color=\"" + color + "\"/>");
}

// The part of the script between the sequence heading and the report.
std::string SequencePart(const std::string& script)
{
    // Needs a verbose script, since the quiet form has no heading to find. The first double line
    // end after the heading closes the heading's comment and the empty line below it, and + 4
    // steps over both. A leading report entry keeps its own empty line, as in the case with
    // animate first. The search for the end takes in the line end of the empty line before the
    // report, so the last element keeps its own.
    const std::string heading = "Presentation sequence:";
    auto from = script.find(heading);
    from = script.find("\r\n\r\n", from) + 4;
    const auto to = script.rfind("\r\n" + Comment("   ", "Slidewright v. 1.9 report:"));
    return script.substr(from, to - from);
}

// Time moves on by the duration of each record, even one that writes nothing: a wipe of 3000
// before a colour is refused, yet the fill starts at 13000. In the long case the fade out runs
// from 20000 to 25000 and ends in white, so the white record gets no fill but still lasts until
// 35000, where the next picture starts. An error does not always mean that no element is written:
// a cross fade before red is reported and comes out as a fade out.
struct SequenceCase {
    const char* name;
    std::vector<TestRecord> records;
    std::string expected;
    const char* counts;
};

class SequenceCheck : public testing::TestWithParam<SequenceCase> {};

TEST_P(SequenceCheck, WritesElementsEntriesAndCounts)
{
    const SequenceCase& c = GetParam();
    std::string counts;
    const std::string script =
        RunScript(MakeRows(c.records), MakeDocument(), ScriptSettings{}, PublishMode::Local, &counts);
    // The whole part is compared, so an element too many fails a case just as a missing one does,
    // and so does an entry that follows its element instead of preceding it.
    EXPECT_EQ(SequencePart(script), c.expected);
    EXPECT_EQ(counts, c.counts);
    EXPECT_NE(script.find(Comment("   ", std::string("demo.rp - ") + c.counts)), std::string::npos);
}

namespace M = ScriptMessage;

// clang-format off
INSTANTIATE_TEST_SUITE_P(DecisionTable, SequenceCheck, testing::Values(
    // Pictures.
    SequenceCase{"two pictures in a row", {A, B},
        Wipe0(0, 1) + Entry("warning", 2, M::MissingEffect) + Wipe0(10000, 2), "0 error(s), 1 warning(s)"},
    SequenceCase{"picture after a wipe is shown by it", {A, Effect(WipeUp, 3000), B},
        Wipe0(0, 1) + Line("<wipe type=\"normal\" direction=\"up\" start=\"10000\" duration=\"3000\" target=\"2\"/>"),
        "0 error(s), 0 warning(s)"},
    SequenceCase{"picture after a colour, a fade out and an animate",
        {Black, A, Effect(FadeOut), White, Anim, Effect(Animate, 2000), B},
        Fill(0, "black") + Wipe0(10000, 1) + Line("<fadeout start=\"20000\" duration=\"5000\" color=\"white\"/>") +
        Wipe0(35000, 1) + Line("<animate start=\"45000\" duration=\"2000\" target=\"1\"/>") + Wipe0(47000, 2),
        "0 error(s), 0 warning(s)"},
    // Colours.
    SequenceCase{"palette colour after a cross fade: no fill; custom colour: fill",
        {A, Effect(CrossFade), Red, A, Effect(CrossFade), Custom},
        Wipe0(0, 1) + Entry("error", 2, M::CrossFade) +
        Line("<fadeout start=\"10000\" duration=\"5000\" color=\"red\"/>") + Wipe0(25000, 1) +
        Entry("error", 5, M::CrossFade) + Line("<fadeout start=\"35000\" duration=\"5000\" color=\"#FF8000\"/>") +
        Fill(40000, "#FF8000"),
        "2 error(s), 0 warning(s)"},
    SequenceCase{"custom colour after a fade out: no fill", {A, Effect(FadeOut), Custom},
        Wipe0(0, 1) + Line("<fadeout start=\"10000\" duration=\"5000\" color=\"#FF8000\"/>"),
        "0 error(s), 0 warning(s)"},
    // Fade in.
    SequenceCase{"fade in first, with a link", {Effect(FadeIn, 5000, "http://x/?a=1&b=2"), A},
        Line("<fadein start=\"0\" duration=\"5000\" target=\"1\" url=\"http://x/?a=1&amp;b=2\"/>"),
        "0 error(s), 0 warning(s)"},
    SequenceCase{"fade in after a colour", {Black, Effect(FadeIn), A},
        Fill(0, "black") + Line("<fadein start=\"10000\" duration=\"5000\" target=\"1\"/>"), "0 error(s), 0 warning(s)"},
    SequenceCase{"fade in between pictures becomes a cross fade", {A, Effect(FadeIn, 5000, "u"), B},
        Wipe0(0, 1) + Entry("warning", 2, M::FadeIn) +
        Line("<crossfade start=\"10000\" duration=\"5000\" target=\"2\" url=\"u\"/>"), "0 error(s), 1 warning(s)"},
    SequenceCase{"fade in after a fade out", {A, Effect(FadeOut), Effect(FadeIn), B},
        Wipe0(0, 1) + Entry("warning", 2, M::FadeOut) +
        Line("<fadeout start=\"10000\" duration=\"5000\" color=\"#000000\"/>") + Entry("warning", 3, M::FadeIn) +
        Line("<fadein start=\"15000\" duration=\"5000\" target=\"2\"/>"), "0 error(s), 2 warning(s)"},
    SequenceCase{"fade in before a colour fades out to it", {A, Effect(FadeIn), Black},
        Wipe0(0, 1) + Entry("error", 2, M::FadeIn) + Line("<fadeout start=\"10000\" duration=\"5000\" color=\"black\"/>") +
        Fill(15000, "black"), "1 error(s), 0 warning(s)"},
    SequenceCase{"fade in as the last record", {A, Effect(FadeIn)},
        Wipe0(0, 1) + Entry("error", 2, M::FadeIn), "1 error(s), 0 warning(s)"},
    // Fade out.
    SequenceCase{"fade out first, before a colour", {Effect(FadeOut), White},
        Line("<fadeout start=\"0\" duration=\"5000\" color=\"white\"/>"), "0 error(s), 0 warning(s)"},
    SequenceCase{"fade out after a colour, before a colour", {Black, Effect(FadeOut, 5000, "l"), White},
        Fill(0, "black") + Entry("warning", 2, M::FadeOut) +
        Line("<fadeout start=\"10000\" duration=\"5000\" color=\"white\" url=\"l\"/>"), "0 error(s), 1 warning(s)"},
    SequenceCase{"fade out last after a picture: the background", {A, Effect(FadeOut)},
        Wipe0(0, 1) + Entry("warning", 2, M::FadeOut) + Line("<fadeout start=\"10000\" duration=\"5000\" color=\"#000000\"/>"),
        "0 error(s), 1 warning(s)"},
    SequenceCase{"fade out after a colour, nothing after", {Black, Effect(FadeOut)},
        Fill(0, "black") + Entry("error", 2, M::FadeOut) + Line("<fadeout start=\"10000\" duration=\"5000\" color=\"#000000\"/>"),
        "1 error(s), 0 warning(s)"},
    // Cross fade.
    SequenceCase{"cross fade first, with a link", {Effect(CrossFade, 8000, "l"), A},
        Line("<crossfade start=\"0\" duration=\"8000\" target=\"1\" url=\"l\"/>"), "0 error(s), 0 warning(s)"},
    SequenceCase{"cross fade after an animate", {Anim, Effect(Animate), Effect(CrossFade), B},
        Wipe0(0, 1) + Line("<animate start=\"10000\" duration=\"5000\" target=\"1\"/>") +
        Line("<crossfade start=\"15000\" duration=\"5000\" target=\"2\"/>"), "0 error(s), 0 warning(s)"},
    SequenceCase{"cross fade after a colour becomes a fade in", {Black, Effect(CrossFade), A},
        Fill(0, "black") + Entry("warning", 2, M::CrossFade) + Line("<fadein start=\"10000\" duration=\"5000\" target=\"1\"/>"),
        "0 error(s), 1 warning(s)"},
    SequenceCase{"cross fade as the last record", {A, Effect(CrossFade)},
        Wipe0(0, 1) + Entry("error", 2, M::CrossFade), "1 error(s), 0 warning(s)"},
    // Wipes and pushes.
    SequenceCase{"wipe first is not faulted", {Effect(WipeLeft, 3000), A},
        Line("<wipe type=\"normal\" direction=\"left\" start=\"0\" duration=\"3000\" target=\"1\"/>"),
        "0 error(s), 0 warning(s)"},
    SequenceCase{"push down with a link", {A, Effect(PushDown, 3000, "l"), B},
        Wipe0(0, 1) + Line("<wipe type=\"push\" direction=\"down\" start=\"10000\" duration=\"3000\" target=\"2\" url=\"l\"/>"),
        "0 error(s), 0 warning(s)"},
    SequenceCase{"push right after a colour", {Black, Effect(PushRight, 3000), A},
        Fill(0, "black") + Entry("warning", 2, M::Wipe) +
        Line("<wipe type=\"push\" direction=\"right\" start=\"10000\" duration=\"3000\" target=\"1\"/>"),
        "0 error(s), 1 warning(s)"},
    SequenceCase{"wipe before a colour", {A, Effect(WipeDown, 3000), Black},
        Wipe0(0, 1) + Entry("error", 2, M::Wipe) + Fill(13000, "black"), "1 error(s), 0 warning(s)"},
    // Animate.
    SequenceCase{"animate after a still GIF", {Gif, Effect(Animate)},
        Wipe0(0, 1) + Entry("error", 2, M::Animate), "1 error(s), 0 warning(s)"},
    SequenceCase{"a kind from a damaged file writes nothing", {A, TestRecord(40), B},
        Wipe0(0, 1) + Wipe0(20000, 2), "0 error(s), 0 warning(s)"},
    SequenceCase{"animate first", {Effect(Animate), A},
        Entry("error", 1, M::Animate) + Wipe0(5000, 1), "1 error(s), 0 warning(s)"}
));
// clang-format on

} // namespace

TEST(SequenceReport, VerboseOffKeepsOneLineAndColourNamesCanBeOff)
{
    ScriptSettings settings = QuietSettings();
    // Colours are then written as codes, so the palette's red becomes #FF0000, also for a colour
    // that has a name.
    settings.useName = 0;
    const std::string script = RunScript(MakeRows({A, B, Red}), MakeDocument(), settings);
    // The element follows the class line directly, which shows that the message line is left out
    // between them.
    EXPECT_NE(script.find("\r\n\r\n" + Comment("   ", "Syntax warning: demo, record 2") + Wipe0(10000, 2)),
              std::string::npos);
    EXPECT_EQ(script.find("Missing effect"), std::string::npos);
    EXPECT_NE(script.find(Fill(20000, "#FF0000")), std::string::npos);
}

TEST(SequenceReport, LongTitleLosesTheRecordNumber)
{
    ScriptDocument document = MakeDocument();
    // "Syntax warning: " has 16 characters and the title 50, which makes 66. The text of a comment
    // is cut at 68, so only the comma and the blank after the title remain and the record number
    // is lost.
    document.title = std::string(50, 't');
    const std::string script = RunScript(MakeRows({A, B}), document, QuietSettings());
    const std::string first = "Syntax warning: " + document.title + ", record 2";
    EXPECT_NE(script.find(Comment("   ", first.substr(0, 68))), std::string::npos);
    EXPECT_EQ(script.find("record 2"), std::string::npos);
}
