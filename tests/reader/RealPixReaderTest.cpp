/*
 * Feeds small RealPix scripts, built as strings, to the reader and compares the timeline that
 * comes back: the head, the effects, and the warnings with their line numbers. A table of cases
 * covers the usual forms and the largest input, while the separate tests go deeper into broken
 * markup, character decoding, long runs and replaced values. Most scripts share one opening of the
 * head tag, and the expected line numbers depend on where the newlines are put around it. The last
 * test checks the conversion of time texts by itself, apart from any script.
 */
#include "preview/reader/RealPixReader.h"
#include "preview/reader/RealPixTime.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

namespace {

constexpr const char* kMsHead =
    R"(<head width="64" height="48" duration="5000" bitrate="12000" timeformat="milliseconds")";

// A script of about 10 MB: 150,000 pictures, each faded in.
std::string MakeLargeScript()
{
    std::string text = "<imfl>\n" + std::string(kMsHead) + " background-color=\"white\"/>\n";
    for (int i = 1; i <= 150'000; ++i) {
        const std::string handle = std::to_string(i);
        text += "<image handle=\"" + handle + "\" name=\"pictures/picture" + handle + ".jpg\"/>\n";
        // The remainder keeps starts between 0 and 4999, inside the clip of 5000 ms, so no effect
        // is reported as starting after the end. Picture 5000 starts at 0 and picture 1 at 1; the
        // case expects the first effect to start at 1, which holds only if effects stay in script
        // order and are not sorted by start.
        text += "<fadein start=\"" + std::to_string(i % 5000) + "\" duration=\"10\" target=\"" + handle + "\"/>\n";
    }
    return text + "</imfl>\n";
}

// One script and what must come of it. The cases fill this by position, so a new field belongs at
// the end, with a default, or the existing rows shift.
struct ReaderCase {
    const char* name;
    std::string script;
    // Duration is in milliseconds whatever form the script uses: "1:02:03.5" is 3600 + 120 + 3.5
    // seconds, thus 3'723'500. Without a duration the end of the last effect counts: a start of 2
    // s plus 1.5 s gives 3500. A width of 0 is replaced by 320.
    int width, height, duration;
    // Packed as 0xRRGGBB, so rgb(1, 2, 3) is 0x010203; a head that names no background gives 0.
    unsigned background;
    std::size_t effects;
    int firstStart, firstDuration; // of the first effect, when there is one
    // An empty text is a strict demand: the script must then produce no warning whatever.
    const char* warning;           // part of a warning, "" for none
    // Counted from 1; 0 is expected for a finding about the script as a whole, such as its
    // encoding.
    int warningLine;
    // An unclosed fill around another one yields two, of which the case names just one.
    std::size_t warnings = 1; // how many there are when one is expected
};

// googletest finds this by argument-dependent lookup, so it has to stay in the namespace of
// ReaderCase. Without it a failing case would be shown as a dump of the object's bytes.
void PrintTo(const ReaderCase& c, std::ostream* out)
{
    *out << c.name;
}

class RealPixReaderCases : public ::testing::TestWithParam<ReaderCase> {};

// Runs one row of the table. Findings in a readable script are warnings and must leave the error
// text empty, which is checked first.
TEST_P(RealPixReaderCases, ReadsTheTimeline)
{
    const ReaderCase& c = GetParam();
    std::string error;
    const RealPixTimeline timeline = ReadRealPixScript(c.script.data(), c.script.size(), &error);
    EXPECT_EQ(error, "");
    EXPECT_EQ(timeline.head.width, c.width);
    EXPECT_EQ(timeline.head.height, c.height);
    EXPECT_EQ(timeline.head.duration, c.duration);
    EXPECT_EQ(timeline.head.background, c.background);
    // Has to stop the test on a mismatch, since front() below is undefined on an empty vector.
    ASSERT_EQ(timeline.effects.size(), c.effects);
    if (c.effects > 0) {
        EXPECT_EQ(timeline.effects.front().start, c.firstStart);
        EXPECT_EQ(timeline.effects.front().duration, c.firstDuration);
    }
    if (*c.warning == '\0') {
        // The streamed message is evaluated only when the expectation fails, and then there is a
        // first warning to show.
        EXPECT_TRUE(timeline.warnings.empty()) << timeline.warnings.front().message;
    } else {
        ASSERT_EQ(timeline.warnings.size(), c.warnings) << timeline.warnings.front().message;
        // Searches all warnings because the one a case names need not be the first.
        const auto found =
            std::find_if(timeline.warnings.begin(), timeline.warnings.end(),
                         [&](const RealPixWarning& w) { return w.message.find(c.warning) != std::string::npos; });
        ASSERT_NE(found, timeline.warnings.end()) << timeline.warnings.front().message;
        EXPECT_EQ(found->line, c.warningLine);
    }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Scripts, RealPixReaderCases, ::testing::Values(
    ReaderCase{"milliseconds",
        std::string("<imfl>\n") + kMsHead + "/>\n<image handle=\"1\" name=\"a.jpg\"/>\n"
        "<fadein start=\"1500\" duration=\"250\" target=\"1\"/>\n</imfl>",
        64, 48, 5000, 0x000000, 1, 1500, 250, "", 0},
    ReaderCase{"clock form",
        "<imfl>\n<head width=\"64\" height=\"48\" duration=\"1:02:03.5\" bitrate=\"1\"/>\n"
        "<image handle=\"1\" name=\"a.jpg\"/>\n<fadein start=\"1:30\" duration=\"2.25\" target=\"1\"/>\n</imfl>",
        64, 48, 3'723'500, 0x000000, 1, 90'000, 2250, "", 0},
    ReaderCase{"attribute order, upper case names",
        "<IMFL>\n<HEAD Duration=\"5\" Bitrate=\"1\" Height=\"48\" Width=\"64\"/>\n"
        "<Image Name=\"a.jpg\" Handle=\"1\"/>\n<FadeIn Target=\"1\" Duration=\"1\" Start=\"2\"/>\n</IMFL>",
        64, 48, 5000, 0x000000, 1, 2000, 1000, "", 0},
    ReaderCase{"background-color",
        "<imfl>\n<head width=\"64\" height=\"48\" duration=\"5\" bitrate=\"1\" background-color=\"#102030\"/>\n</imfl>",
        64, 48, 5000, 0x102030, 0, 0, 0, "", 0},
    ReaderCase{"older background",
        "<imfl>\n<head width=\"64\" height=\"48\" duration=\"5\" bitrate=\"1\" background=\"navy\"/>\n</imfl>",
        64, 48, 5000, 0x000080, 0, 0, 0, "", 0},
    ReaderCase{"single quotes and rgb()",
        "<imfl>\n<head width='64' height='48' duration='5' bitrate='1' background-color='rgb(1, 2, 3)'/>\n"
        "<fill start='1' color='lime'/>\n</imfl>",
        64, 48, 5000, 0x010203, 1, 1000, 0, "", 0},
    ReaderCase{"missing head attribute",
        "<imfl>\n<head width=\"64\" height=\"48\"\n duration=\"5\"/>\n</imfl>",
        64, 48, 5000, 0x000000, 0, 0, 0, "no bitrate given", 2},
    ReaderCase{"missing duration: until the last effect ends",
        std::string("<imfl>\n<head width=\"64\" height=\"48\" bitrate=\"1\"/>\n") +
        "<fadeout start=\"2\" duration=\"1.5\" color=\"black\"/>\n</imfl>",
        64, 48, 3500, 0x000000, 1, 2000, 1500, "no duration given", 2},
    ReaderCase{"undeclared target",
        std::string("<imfl>\n") + kMsHead + "/>\n<image handle=\"1\" name=\"a.jpg\"/>\n\n"
        "<crossfade start=\"0\" duration=\"10\" target=\"7\"/>\n</imfl>",
        64, 48, 5000, 0x000000, 0, 0, 0, "target 7 is never declared", 5},
    ReaderCase{"unknown attribute",
        std::string("<imfl>\n") + kMsHead + "/>\n<fill start=\"0\" color=\"red\" sparkle=\"yes\"/>\n</imfl>",
        64, 48, 5000, 0x000000, 1, 0, 0, "unknown attribute 'sparkle'", 3},
    ReaderCase{"effect after the clip",
        std::string("<imfl>\n") + kMsHead + "/>\n<!-- a comment -->\n<fill start=\"6000\" color=\"red\"/>\n</imfl>",
        64, 48, 5000, 0x000000, 1, 6000, 0, "after the clip ends", 4},
    ReaderCase{"unclosed effect nests the rest",
        std::string("<imfl>\n") + kMsHead + "/>\n<fill start=\"0\" color=\"red\">\n"
        "<fill start=\"1\" color=\"blue\"/>\n</imfl>",
        64, 48, 5000, 0x000000, 2, 0, 0, "read as if it stood on its own", 4, 2},
    ReaderCase{"entity left unexpanded",
        std::string("<!DOCTYPE imfl [<!ENTITY big \"lots\">]>\n<imfl>\n") + kMsHead + " title=\"&big;\"/>\n</imfl>",
        64, 48, 5000, 0x000000, 0, 0, 0, "entity reference in attribute 'title' ignored", 3},
    ReaderCase{"comment inside the head's start tag",
        "<imfl>\n<head width=\"64\"\n <!-- a report -->\n height=\"48\" duration=\"5\" bitrate=\"1\"/>\n</imfl>",
        64, 48, 5000, 0x000000, 0, 0, 0, "<head>: a comment inside the start tag; the attributes after it are read", 3},
    ReaderCase{"comments in two start tags: told once",
        std::string("<imfl>\n") + kMsHead + " <!-- a -->/>\n<fill start=\"1\" <!-- b --> color=\"red\"/>\n</imfl>",
        64, 48, 5000, 0x000000, 1, 1, 0, "a comment inside the start tag", 2},
    ReaderCase{"Latin-1 bytes without a declaration",
        std::string("<imfl>\n") + kMsHead + " title=\"Caf\xE9 \xA9\"/>\n</imfl>",
        64, 48, 5000, 0x000000, 0, 0, 0, "the script is not UTF-8 and names no encoding; it is read as Windows-1252", 0},
    ReaderCase{"a declared encoding is read as declared",
        std::string("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<imfl>\n") + kMsHead + " title=\"\xE9\"/>\n</imfl>",
        64, 48, 5000, 0x000000, 0, 0, 0, "", 0},
    ReaderCase{"bare ampersands: told once",
        std::string("<imfl>\n") + kMsHead + "/>\n<fill start=\"0\" color=\"red\" url=\"a?b=1&c=2&d\"/>\n"
        "<fill start=\"1\" color=\"red\" url=\"&\"/>\n</imfl>",
        64, 48, 5000, 0x000000, 2, 0, 0, "<fill>: a bare \"&\" in attribute 'url' is read as itself", 3},
    ReaderCase{"a display as large as a camera's picture",
        "<imfl>\n<head width=\"6000\" height=\"4000\" duration=\"5\" bitrate=\"1\"/>\n</imfl>",
        6000, 4000, 5000, 0x000000, 0, 0, 0, "", 0},
    ReaderCase{"the largest display a size can name",
        "<imfl>\n<head width=\"2147483647\" height=\"1\" duration=\"5\" bitrate=\"1\"/>\n</imfl>",
        2147483647, 1, 5000, 0x000000, 0, 0, 0, "", 0},
    ReaderCase{"no display is empty",
        "<imfl>\n<head width=\"0\" height=\"48\" duration=\"5\" bitrate=\"1\"/>\n</imfl>",
        320, 48, 5000, 0x000000, 0, 0, 0, "not a whole number from 1 to 2147483647", 2},
    ReaderCase{"10 MB script",
        MakeLargeScript(), 64, 48, 5000, 0xFFFFFF, 150'000, 1, 10, "", 0}
));
// clang-format on

TEST(RealPixReader, LargeScriptIsTenMegabytes)
{
    // A picture adds two lines of about 110 bytes together, so 150'000 of them stay well above the
    // bound. This guards the size of the table's large case, which would otherwise pass just as
    // well with a shortened script.
    EXPECT_GT(MakeLargeScript().size(), 10'000'000u);
}

// Refusal shows as a non-empty error together with a timeline without effects. The last text holds
// an "<imfl>" inside a comment, so looking for the tag's letters alone is not enough to accept a
// script.
TEST(RealPixReader, RefusesWhatIsNoScript)
{
    for (const std::string text : {"", "<html><body/></html>", "plain text", "<!-- <imfl> -->"}) {
        std::string error;
        const RealPixTimeline timeline = ReadRealPixScript(text.data(), text.size(), &error);
        EXPECT_NE(error, "") << text;
        EXPECT_TRUE(timeline.effects.empty());
    }
}

TEST(RealPixReader, MalformedMarkupIsReadWithAWarningOnItsLine)
{
    const std::string text = std::string("<imfl>\n") + kMsHead + "/>\n<fill start=\"0\" color=\"red\"/ >\n" +
                             "<fill start=\"10\" color=\"blue\"/>\n</imfl>";
    const RealPixTimeline timeline = ReadRealPixScript(text.data(), text.size());
    ASSERT_FALSE(timeline.warnings.empty());
    EXPECT_EQ(timeline.warnings.front().line, 3);
    EXPECT_NE(timeline.warnings.front().message.find("malformed markup"), std::string::npos);
    ASSERT_FALSE(timeline.effects.empty());
    // Looks at the last effect and leaves open whether the broken fill counts as one too.
    EXPECT_EQ(timeline.effects.back().start, 10);
}

// Decoding must happen exactly once. Byte E9 becomes é and byte 80 the euro sign when the text is
// taken as Windows-1252, while text that is already UTF-8 stays as it is. "&amp;#38;" must end as
// "&#38;"; expanding the result a second time would turn it into a lone "&".
TEST(RealPixReader, MendedTextKeepsItsCharacters)
{
    struct Case {
        const char* name;
        std::string title; // as written in the head
        std::string url;   // as written in a fill
        std::string expectedTitle, expectedUrl;
    } cases[] = {
        {"Windows-1252", "Caf\xE9 \xA9 \x80", "", "Caf\u00E9 \u00A9 \u20AC", ""},
        {"UTF-8 stays", "Caf\u00E9", "", "Caf\u00E9", ""},
        {"bare ampersands", "Tom & Jerry", "show?a=1&b=2", "Tom & Jerry", "show?a=1&b=2"},
        {"references", "&amp;&lt;&#38;&#x41;&quot;", "a&amp;b", "&<&A\"", "a&b"},
        {"a written reference to 38", "&amp;#38;", "", "&#38;", ""},
    };
    for (const Case& c : cases) {
        // The title passes through the head and the url through an effect, so both places that
        // keep text are covered by one script.
        const std::string text = std::string("<imfl>\n") + kMsHead + " title=\"" + c.title + "\"/>\n" +
                                 "<fill start=\"0\" color=\"red\" url=\"" + c.url + "\"/>\n</imfl>";
        const RealPixTimeline timeline = ReadRealPixScript(text.data(), text.size());
        EXPECT_EQ(timeline.head.title, c.expectedTitle) << c.name;
        ASSERT_EQ(timeline.effects.size(), 1u) << c.name;
        EXPECT_EQ(timeline.effects.front().url, c.expectedUrl) << c.name;
    }
}

// The text reaches the parser in pieces of 64 KB: a comment's end, a
// declaration or a value across the seam is read whole.
TEST(RealPixReader, LongRunsAcrossPiecesAreReadWhole)
{
    // Each long run exceeds one piece of 65'536 bytes, so a seam falls inside it wherever it
    // begins. The tightest is the comment at shift 0: 4 + 65'530 + 3 = 65'537 bytes. The shifts
    // move the seams to other places within the runs.
    for (std::size_t shift = 0; shift < 8; ++shift) {
        const std::string prefix = "<imfl>\n<!--" + std::string(65530 + shift, 'x') + "-->";
        // The "]" and ">" inside the inner comment must not be taken for the end of the
        // declaration, which comes only with the "]>" after it.
        const std::string doctype = "<!DOCTYPE imfl [" + std::string(70'000 + shift, ' ') + "<!-- ] > -->]>\n";
        // The bare "&u" comes at the very end of the long value; it has to be kept as written and
        // accounts for the single warning expected below.
        const std::string title = std::string(65536 + shift, 't') + "&u";
        const std::string text = doctype + prefix + "\n" + kMsHead + " title=\"" + title + "\"/>\n" +
                                 "<fill start=\"0\" color=\"red\"/>\n</imfl>\n";
        const RealPixTimeline timeline = ReadRealPixScript(text.data(), text.size());
        EXPECT_EQ(timeline.head.width, 64) << shift;
        EXPECT_EQ(timeline.head.title, title) << shift;
        ASSERT_EQ(timeline.effects.size(), 1u) << shift;
        EXPECT_EQ(timeline.effects.front().line, 5) << shift;
        ASSERT_EQ(timeline.warnings.size(), 1u) << shift << timeline.warnings.front().message;
        EXPECT_EQ(timeline.warnings.front().message, "<head>: a bare \"&\" in attribute 'title' is read as itself");
    }
}

// Every finding is worded by us, one a line, none of the parser's own text.
TEST(RealPixReader, MalformedMarkupInOurOwnWords)
{
    struct Case {
        const char* name;
        std::string body; // after the head, from line 3
        std::vector<std::string> warnings;
    } cases[] = {
        {"values without quotes",
         "<fill start=0 color=red/>\n<fill start=\"1\" color=\"red\"/>\n",
         {"3: malformed markup: an attribute value without quotes; the rest of the tag is skipped",
          "3: <fill>: no usable start; skipped", "4: <fill> inside <fill>; read as if it stood on its own"}},
        {"an unknown entity between elements",
         "&nbsp;<fill start=\"0\" color=\"red\"/>\n",
         {"3: malformed markup: an entity reference outside a tag, never expanded"}},
        {"a stray ampersand between elements",
         "R&D\n<fill start=\"0\" color=\"red\"/>\n",
         {"3: malformed markup: an \"&\" outside a tag that starts no entity reference"}},
        {"a lone \"<\"",
         "< fill/>\n",
         {"3: malformed markup: a \"<\" that starts no tag, or an attribute without a name"}},
    };
    for (const Case& c : cases) {
        const std::string text = std::string("<imfl>\n") + kMsHead + "/>\n" + c.body + "</imfl>\n";
        const RealPixTimeline timeline = ReadRealPixScript(text.data(), text.size());
        std::vector<std::string> warnings;
        // Joins line and message into one text, "3: malformed markup: ...", so that a failure
        // prints both.
        for (const RealPixWarning& warning : timeline.warnings)
            warnings.push_back(std::to_string(warning.line) + ": " + warning.message);
        EXPECT_EQ(warnings, c.warnings) << c.name;
    }
}

// A value that cannot be used costs one warning and not the effect, and the warning names the
// replacement. The checks after it hold the reader to that promise.
TEST(RealPixReader, RejectedValuesSayWhatIsUsedInstead)
{
    struct Case {
        const char* element;
        const char* warning;
    } cases[] = {
        {R"(<fill start="0" color="notacolour"/>)",
         R"(<fill>: color="notacolour" is not a colour; ignored, black is used)"},
        {R"(<fadeout start="0" duration="1" color="#0f0"/>)",
         R"(<fadeout>: color="#0f0" is not a colour; ignored, black is used)"},
        {R"(<wipe type="slide" direction="up" start="0" duration="1" target="1"/>)",
         R"(<wipe>: type="slide" is not normal or push; ignored, normal is used)"},
        {R"(<wipe type="push" direction="sideways" start="0" duration="1" target="1"/>)",
         R"(<wipe>: direction="sideways" is not left or right or up or down; ignored, left is used)"},
        {R"(<fadein start="0" duration="1" target="1" aspect="maybe"/>)",
         R"(<fadein>: aspect="maybe" is not false or true; ignored, the head's aspect setting is used)"},
    };
    for (const Case& c : cases) {
        const std::string text = std::string("<imfl>\n") + kMsHead + "/>\n<image handle=\"1\" name=\"a.jpg\"/>\n" +
                                 c.element + "\n</imfl>\n";
        const RealPixTimeline timeline = ReadRealPixScript(text.data(), text.size());
        ASSERT_EQ(timeline.warnings.size(), 1u) << c.element;
        EXPECT_EQ(timeline.warnings.front().message, c.warning);
        EXPECT_EQ(timeline.warnings.front().line, 4);
        ASSERT_EQ(timeline.effects.size(), 1u) << c.element;
        const RealPixEffect& effect = timeline.effects.front();
        // What the warning names is what plays.
        EXPECT_EQ(effect.color, 0u);
        // Only the "slide" case has "up" in its text ("push" does not contain it): there the type
        // is rejected but the valid direction must be kept. The other cases expect left, either as
        // the named replacement or because they give no direction.
        EXPECT_EQ(effect.direction, std::string(c.element).find("up") != std::string::npos ? RealPixDirection::Up
                                                                                           : RealPixDirection::Left);
        // Here -1 means that the effect sets no aspect and the head's setting applies.
        EXPECT_EQ(effect.aspect, -1);
    }
}

// Gives the attributes of a wipe distinct values, so that a mix-up between two of them shows. The
// effect's aspect contradicts the head's, which proves that the two are stored apart.
TEST(RealPixReader, ReadsEveryEffectsAttributes)
{
    const std::string text = std::string("<imfl>\n") + kMsHead + " aspect=\"false\"/>\n" +
                             "<image handle=\"3\" name=\"a.gif\"/>\n"
                             "<wipe type=\"push\" direction=\"down\" start=\"5\" duration=\"6\" target=\"3\" "
                             "srcx=\"1\" srcy=\"2\" srcw=\"3\" srch=\"4\" dstx=\"5\" dsty=\"6\" dstw=\"7\" dsth=\"8\" "
                             "aspect=\"true\" url=\"http://example.org/\"/>\n</imfl>";
    const RealPixTimeline timeline = ReadRealPixScript(text.data(), text.size());
    EXPECT_TRUE(timeline.warnings.empty());
    EXPECT_FALSE(timeline.head.aspect);
    ASSERT_EQ(timeline.effects.size(), 1u);
    const RealPixEffect& wipe = timeline.effects.front();
    EXPECT_EQ(wipe.kind, RealPixEffectKind::Wipe);
    EXPECT_TRUE(wipe.push);
    EXPECT_EQ(wipe.direction, RealPixDirection::Down);
    EXPECT_EQ(wipe.target, 3);
    // Packs the rectangle into one number, a digit per field: 1 + 2·10 + 3·100 + 4·1000 = 4321.
    // Two swapped fields would swap two digits.
    EXPECT_EQ(wipe.src.x + wipe.src.y * 10 + wipe.src.width * 100 + wipe.src.height * 1000, 4321);
    EXPECT_EQ(wipe.dst.x + wipe.dst.y * 10 + wipe.dst.width * 100 + wipe.dst.height * 1000, 8765);
    EXPECT_EQ(wipe.aspect, 1);
    EXPECT_EQ(wipe.url, "http://example.org/");
}

// With the flag set, the text must be a whole number of milliseconds; without it, a clock form of
// up to four parts, from days down to seconds, with at most three decimals. "1:00:00:00.001" is a
// day of 86'400'000 ms plus 1. "30:00:00:00" is well formed but comes to 2'592'000'000 ms, more
// than an int holds, and is refused.
TEST(RealPixTime, ReadsBothFormsAndRefusesTheRest)
{
    struct {
        const char* text;
        bool milliseconds;
        int expected; // -1: not a time
    } cases[] = {
        // clang-format off
        {"2500", true, 2500},    {"2.5", true, -1},      {"-1", true, -1},         {"99999999999", true, -1},
        {"2.5", false, 2500},    {"1:30", false, 90000}, {"1:30:00", false, 5'400'000},
        {"1:00:00:00.001", false, 86'400'001},           {"0.05", false, 50},      {"7", false, 7000},
        {"1.2345", false, -1},   {"1.", false, -1},      {"1:2:3:4:5", false, -1}, {"", false, -1},
        {"a", false, -1},        {"30:00:00:00", false, -1},
        // clang-format on
    };
    for (const auto& c : cases) {
        const auto value = ParseRealPixTime(c.text, c.milliseconds);
        // A refused text has no value and is mapped to -1, which no accepted time can equal.
        EXPECT_EQ(value.value_or(-1), c.expected) << c.text;
    }
    // The other direction: 90'250 ms is 1 minute and 30.250 seconds. Three decimals are written
    // even for 500 ms, the parts after the first are padded to two digits, and the hours appear
    // only when there are some.
    EXPECT_EQ(FormatClockTime(90'250), "1:30.250");
    EXPECT_EQ(FormatClockTime(3'723'500), "1:02:03.500");
}

} // namespace
