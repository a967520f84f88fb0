/*
 * Pins down the numbers that identify record kinds and what is derived from them: the group a kind
 * belongs to, its label, its default duration and, for wipes, its direction and push. The tests
 * walk tables of literal codes, so renumbering a kind or reordering the defaults shows up here.
 * Codes outside the known range are part of each lookup table and must give a neutral answer.
 */
#include "model/RecordKind.h"
#include "model/DefaultDurations.h"

#include <gtest/gtest.h>

#include <string>

TEST(RecordKind, GroupTestsCoverEachCodeOnce)
{
    for (int kind = -2; kind <= 130; ++kind) {
        const int groups =
            IsPictureKind(kind) + IsColorKind(kind) + IsFadeKind(kind) + IsWipeKind(kind) + IsAnimateKind(kind);
        // The group tests return bool, so their sum counts the groups that claim a kind. A gap
        // between two groups would give 0 and an overlap 2, where 1 is expected for 1 to 33.
        EXPECT_EQ(groups, kind >= 1 && kind <= 33 ? 1 : 0) << "kind " << kind;
    }
    // Boundaries of every group.
    EXPECT_TRUE(IsPictureKind(1) && IsPictureKind(4) && !IsPictureKind(5));
    EXPECT_TRUE(IsColorKind(5) && IsColorKind(21) && !IsColorKind(22));
    EXPECT_TRUE(IsFadeKind(22) && IsFadeKind(24) && !IsFadeKind(25));
    EXPECT_TRUE(IsWipeKind(25) && IsWipeKind(32) && !IsWipeKind(33));
    EXPECT_TRUE(IsAnimateKind(33) && !IsAnimateKind(34));
    // 63 is what the rows report as the kind of a row that does not exist, so it must stay
    // unknown.
    EXPECT_FALSE(IsKnownKind(-1) || IsKnownKind(34) || IsKnownKind(63));
}

TEST(RecordKind, LabelsKeepTheirBlanksAndUnknownKindsGetAPlainOne)
{
    struct Case {
        int kind;
        const char* label;
    };
    // clang-format off
    const Case cases[] = {
        {0,  "  [ End Mark ]  "}, {1,  "  JPEG Picture  "}, {3,  "  GIF Animation  "},
        {5,  "  Color 'black'  "}, {17, "  Color 'navy'  "}, {20, "  Color 'fuchsia'  "},
        {21, "  Custom color  "}, {24, "  Cross Fade  "},   {29, "  Push Right  "},
        {32, "  Push Down  "},    {33, "  Animate  "},
        {-1, "  Unknown  "},      {34, "  Unknown  "},      {127, "  Unknown  "}, {1 << 30, "  Unknown  "},
    };
    // clang-format on
    for (const Case& c : cases)
        EXPECT_EQ(std::string(GetKindLabel(c.kind)), c.label) << "kind " << c.kind;
}

TEST(RecordKind, DurationIndexFollowsTheDefaultsTable)
{
    using namespace DefaultDurations;
    struct Case {
        int kind;
        // An index into kEntries, or -1 for a kind without a default duration, which callers must
        // test before they index the table.
        int index;
    };
    // clang-format off
    const Case cases[] = {
        {1, Picture}, {4, Picture}, {5, Color}, {21, Color},
        {22, FadeIn}, {23, FadeOut}, {24, CrossFade},
        {25, WipeRight}, {26, WipeLeft}, {27, WipeUp}, {28, WipeDown},
        {29, WipeRight}, {30, WipeLeft}, {31, WipeUp}, {32, WipeDown},   // pushes share the wipe
        {33, Animate}, {0, -1}, {34, -1}, {-5, -1},
    };
    // clang-format on
    for (const Case& c : cases)
        EXPECT_EQ(GetDurationIndex(c.kind), c.index) << "kind " << c.kind;

    EXPECT_STREQ(kSection, "Duration");
    // Milliseconds, in the order of the index constants. An entry moved in one place only would
    // pair a key with another kind's duration.
    const int initial[Count] = {10000, 10000, 5000, 5000, 8000, 3000, 3000, 3000, 3000, 10000};
    const char* keys[Count] = {"Picture",   "Color",    "FadeIn", "FadeOut",  "CrossFade",
                               "WipeRight", "WipeLeft", "WipeUp", "WipeDown", "Animate"};
    for (int i = 0; i < Count; ++i) {
        EXPECT_STREQ(kEntries[i].key, keys[i]);
        EXPECT_EQ(kEntries[i].initial, initial[i]) << keys[i];
    }
}

// The wipe dialog opens on the direction and push of the row's kind and
// gives back the kind of what was chosen.
TEST(RecordKind, WipeAndPushKindsSplitIntoDirectionAndPush)
{
    struct Case {
        int kind;
        int direction;
        // The kind is 25 plus the direction, plus 4 for a push: direction 2 with push gives 31.
        bool push;
    };
    // clang-format off
    const Case cases[] = {
        {25, 0, false}, {26, 1, false}, {27, 2, false}, {28, 3, false},
        {29, 0, true},  {30, 1, true},  {31, 2, true},  {32, 3, true},
    };
    // clang-format on
    for (const Case& c : cases) {
        EXPECT_EQ(GetWipeDirection(c.kind), c.direction) << "kind " << c.kind;
        EXPECT_EQ(IsPushKind(c.kind), c.push) << "kind " << c.kind;
        // Putting the two parts together again must give the kind they were taken from.
        EXPECT_EQ(MakeWipeKind(c.direction, c.push), c.kind) << "kind " << c.kind;
    }
    // The kinds on either side of the push range 29 to 32.
    EXPECT_FALSE(IsPushKind(RecordKind::Animate));
    EXPECT_FALSE(IsPushKind(RecordKind::WipeDown));
}
