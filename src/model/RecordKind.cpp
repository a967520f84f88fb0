/*
 * Classifies record kinds by the ends of their number ranges and derives wipe direction, label and
 * default-duration index from a kind by offsets. The kinds of a group must therefore stay
 * consecutive and in their present order, and renumbering them means rearranging the label table
 * as well.
 */
#include "model/RecordKind.h"

#include "model/DefaultDurations.h"

namespace {

// Indexed by kind; the Type column shows these as they are, blanks included.
constexpr const char* kLabels[RecordKind::Last + 1] = {
    "  [ End Mark ]  ",    "  JPEG Picture  ",  "  GIF Picture  ",    "  GIF Animation  ",  "  PNG Picture  ",
    "  Color 'black'  ",   "  Color 'white'  ", "  Color 'gray'  ",   "  Color 'silver'  ", "  Color 'maroon'  ",
    "  Color 'red'  ",     "  Color 'olive'  ", "  Color 'yellow'  ", "  Color 'green'  ",  "  Color 'lime'  ",
    "  Color 'teal'  ",    "  Color 'aqua'  ",  "  Color 'navy'  ",   "  Color 'blue'  ",   "  Color 'purple'  ",
    "  Color 'fuchsia'  ", "  Custom color  ",  "  Fade In  ",        "  Fade Out  ",       "  Cross Fade  ",
    "  Wipe Right  ",      "  Wipe Left  ",     "  Wipe Up  ",        "  Wipe Down  ",      "  Push Right  ",
    "  Push Left  ",       "  Push Up  ",       "  Push Down  ",      "  Animate  ",
};

constexpr const char* kUnknownLabel = "  Unknown  ";

} // namespace

bool IsPictureKind(int kind)
{
    return kind >= RecordKind::JpegPicture && kind <= RecordKind::PngPicture;
}

bool IsColorKind(int kind)
{
    return kind >= RecordKind::FirstPaletteColor && kind <= RecordKind::CustomColor;
}

bool IsFadeKind(int kind)
{
    return kind >= RecordKind::FadeIn && kind <= RecordKind::CrossFade;
}

// Covers 25 to 32, so a push counts as a wipe here; IsPushKind tells the two apart.
bool IsWipeKind(int kind)
{
    return kind >= RecordKind::WipeRight && kind <= RecordKind::PushDown;
}

bool IsAnimateKind(int kind)
{
    return kind == RecordKind::Animate;
}

bool IsKnownKind(int kind)
{
    return kind >= RecordKind::EndMark && kind <= RecordKind::Last;
}

bool IsPushKind(int kind)
{
    return kind >= RecordKind::PushRight && kind <= RecordKind::PushDown;
}

// Subtracts the first kind of the block the kind belongs to: 31 - 29 and 27 - 25 both give 2, up.
// The result is a direction only for kinds that IsWipeKind accepts.
int GetWipeDirection(int kind)
{
    return kind - (IsPushKind(kind) ? RecordKind::PushRight : RecordKind::WipeRight);
}

// Expects a direction from 0 to 3; direction 1 with push gives 29 + 1 = 30, PushLeft.
int MakeWipeKind(int direction, bool push)
{
    return (push ? RecordKind::PushRight : RecordKind::WipeRight) + direction;
}

const char* GetKindLabel(int kind)
{
    // The range test comes first because the kind indexes the table directly.
    return IsKnownKind(kind) ? kLabels[kind] : kUnknownLabel;
}

int GetDurationIndex(int kind)
{
    using namespace DefaultDurations;
    if (IsPictureKind(kind))
        return Picture;
    if (IsColorKind(kind))
        return Color;
    if (IsFadeKind(kind))
        return FadeIn + (kind - RecordKind::FadeIn);
    // PushLeft gives (30 - 25) % 4 = 1, the same offset as WipeLeft.
    if (IsWipeKind(kind))
        return WipeRight + (kind - RecordKind::WipeRight) % 4; // a push uses the wipe of its direction
    if (IsAnimateKind(kind))
        return Animate;
    // The end mark, 0, also arrives here, so a caller has to rule out -1 before using the result
    // as an index.
    return -1;
}
