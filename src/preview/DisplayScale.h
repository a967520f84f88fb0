#pragma once

#include <QRect>
#include <QSize>
#include <QtGlobal>

struct RealPixTimeline;

// The size a display is drawn at. A script may name any display size (our
// writer takes the first picture's, 6000 x 4000 for a camera's photo); the
// player draws at most kMaxDrawnPixels of it (64 MB a frame, as much as a
// 4096 x 4096 display), and no side over kMaxDrawnSide, so a larger display
// is drawn scaled down with its shape kept (to the pixel).
constexpr qint64 kMaxDrawnPixels = qint64{4096} * 4096;
constexpr int kMaxDrawnSide = 16384;

// wanted (the display's own size when empty) within the bounds above, its
// shape kept; never larger than wanted, never a side below 1.
QSize FitDrawnSize(QSize display, QSize wanted = QSize());

// size scaled down to fit within box, its shape kept; never enlarged, never
// a side below 1.
QSize FitWithin(QSize size, QSize box);

// The largest rectangle of display's shape within frame, centred in it.
QRect PlaceWithin(QSize display, QSize frame);

// The timeline as drawn at drawn instead of its own display size: the
// display and every effect's destination scaled to it. The pictures'
// source rectangles are in the pictures' own pixels and stay.
void ScaleTimeline(RealPixTimeline& timeline, QSize drawn);
