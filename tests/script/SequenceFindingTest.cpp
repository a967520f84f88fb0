/*
 * Checks the sequence rules on bare record kinds, without writing a script. FindSequenceFaults
 * returns one finding for each record, in the same order, and the table gives the message and
 * class expected at each place. Links, durations and file names play no part here.
 */
#include "model/RecordKind.h"
#include "script/ScriptReport.h"
#include "script/SequenceCheck.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

using namespace RecordKind;

namespace {

constexpr int Black = FirstPaletteColor;
constexpr ReportClass Error = ReportClass::Error;
constexpr ReportClass Warning = ReportClass::Warning;

// The class defaults to Warning, so a table entry with a message alone expects a warning, and
// errors are spelled out.
struct Expected {
    int message; // 0: the record is not reported
    ReportClass reportClass = Warning;
};

struct FindingCase {
    const char* name;
    std::vector<int> kinds;
    std::vector<Expected> expected;
};

class SequenceFindings : public testing::TestWithParam<FindingCase> {};

TEST_P(SequenceFindings, ReportEachRecordAsTheScriptDoes)
{
    const FindingCase& c = GetParam();
    const std::vector<SequenceFinding> findings = FindSequenceFaults(c.kinds);
    ASSERT_EQ(findings.size(), c.expected.size());
    for (std::size_t i = 0; i < findings.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "record " << i + 1);
        EXPECT_EQ(findings[i].message, c.expected[i].message);
        EXPECT_EQ(findings[i].IsReported(), c.expected[i].message != 0);
        // For a record without a fault, class and text are left unchecked, as only the message
        // number 0 counts.
        if (c.expected[i].message != 0) {
            EXPECT_EQ(findings[i].reportClass, c.expected[i].reportClass);
            EXPECT_EQ(findings[i].Text(), GetScriptMessage(c.expected[i].message));
        }
    }
}

namespace M = ScriptMessage;

// clang-format off
INSTANTIATE_TEST_SUITE_P(Table, SequenceFindings, testing::Values(
    FindingCase{"empty", {}, {}},
    FindingCase{"a fade in alone has no picture to show", {FadeIn}, {{M::FadeIn, Error}}},
    FindingCase{"a fade in first, before a picture", {FadeIn, JpegPicture}, {{0}, {0}}},
    FindingCase{"a fade in between pictures", {JpegPicture, FadeIn, PngPicture}, {{0}, {M::FadeIn}, {0}}},
    FindingCase{"two pictures without an effect", {JpegPicture, GifPicture}, {{0}, {M::MissingEffect}}},
    FindingCase{"animate after a still GIF", {GifPicture, Animate}, {{0}, {M::Animate, Error}}},
    FindingCase{"animate after a GIF animation", {GifAnimation, Animate}, {{0}, {0}}},
    FindingCase{"a wipe as the last record", {JpegPicture, WipeLeft}, {{0}, {M::Wipe, Error}}},
    FindingCase{"a cross fade after a colour", {Black, CrossFade, JpegPicture}, {{0}, {M::CrossFade}, {0}}},
    FindingCase{"a fade out to the background after a colour", {Black, FadeOut}, {{0}, {M::FadeOut, Error}}},
    FindingCase{"a fade out from a picture to the background", {JpegPicture, FadeOut}, {{0}, {M::FadeOut}}}),
    [](const testing::TestParamInfo<FindingCase>& info) {
        // GoogleTest accepts only letters, digits and underscores in these names, and they must
        // differ within the suite. The cast is needed because isalnum is undefined for negative
        // char values.
        std::string name = info.param.name;
        for (char& c : name)
            if (!std::isalnum(static_cast<unsigned char>(c)))
                c = '_';
        return name;
    });
// clang-format on

} // namespace
