#pragma once

#include "preview/reader/RealPixTimeline.h"

#include <QRectF>
#include <QSize>

// A script rectangle within bounds: unset is all of bounds; a zero width or
// height reaches the far edge. The result never leaves bounds.
QRectF ResolveRect(const RealPixRect& rect, const QSizeF& bounds);

// Where a picture's source rectangle lands in destination: all of it, or
// with the aspect ratio kept, the largest centred rectangle of the source's
// shape inside it.
QRectF FitRect(const QRectF& source, const QRectF& destination, bool keepAspect);

QRectF InterpolateRect(const QRectF& from, const QRectF& to, double progress);

// The part of area a wipe has uncovered at progress. The edge moves towards
// the named side ("right" uncovers from the left edge), or away from it
// when fromNamedSide is set.
QRectF WipeRevealed(const QRectF& area, RealPixDirection direction, double progress, bool fromNamedSide);

// How far a push has moved its content at progress: the new content sits at
// offset - the step, the old one at offset.
QPointF PushOffset(const QRectF& area, RealPixDirection direction, double progress, bool fromNamedSide);
QPointF PushStep(const QRectF& area, RealPixDirection direction, bool fromNamedSide);
