#pragma once

// Record kinds are small integers with fixed arithmetic: fade = 22 + variant,
// wipe = 25 + direction, push = wipe + 4, palette colour = 5 + palette index.
namespace RecordKind {
constexpr int EndMark = 0;
constexpr int JpegPicture = 1;
constexpr int GifPicture = 2;
constexpr int GifAnimation = 3;
constexpr int PngPicture = 4;
constexpr int FirstPaletteColor = 5; // black; 5..20 follow the colour table
constexpr int CustomColor = 21;
constexpr int FadeIn = 22;
constexpr int FadeOut = 23;
constexpr int CrossFade = 24;
constexpr int WipeRight = 25;
constexpr int WipeLeft = 26;
constexpr int WipeUp = 27;
constexpr int WipeDown = 28;
constexpr int PushRight = 29;
constexpr int PushLeft = 30;
constexpr int PushUp = 31;
constexpr int PushDown = 32;
constexpr int Animate = 33;
constexpr int Last = 33;
} // namespace RecordKind

bool IsPictureKind(int kind);
bool IsColorKind(int kind);
bool IsFadeKind(int kind);
bool IsWipeKind(int kind);
bool IsAnimateKind(int kind);

// The wipe dialog's view of a wipe or push kind: a push (29..32), its
// direction (0 right, 1 left, 2 up, 3 down), and the kind they give back.
bool IsPushKind(int kind);
int GetWipeDirection(int kind);
int MakeWipeKind(int direction, bool push);

// True for 0..33; anything else comes from a damaged file.
bool IsKnownKind(int kind);

// The record list's Type label, two blanks on each side ("  JPEG Picture  ").
// A kind outside 0..33 gets "  Unknown  ".
const char* GetKindLabel(int kind);

// Index into the ten default durations (Picture, Color, FadeIn, FadeOut,
// CrossFade, WipeRight, WipeLeft, WipeUp, WipeDown, Animate) for a kind;
// pushes share the wipe of their direction. -1 for the end mark and unknown kinds.
int GetDurationIndex(int kind);
