/*
 * Works out where pictures and transitions fall, in plain rectangle arithmetic with no state.
 * Wipes and pushes both take their direction from Movement, a unit step along one axis with y
 * growing downwards, so the two read a named side the same way. Progress runs from 0 to 1 and is
 * not clamped here.
 */
#include "preview/PictureGeometry.h"

#include <algorithm>

namespace {

// The direction the content moves in.
QPointF Movement(RealPixDirection direction, bool fromNamedSide)
{
    const double sign = fromNamedSide ? -1.0 : 1.0;
    switch (direction) {
    case RealPixDirection::Left:
        return {-sign, 0};
    case RealPixDirection::Right:
        return {sign, 0};
    case RealPixDirection::Up:
        return {0, -sign};
    case RealPixDirection::Down:
        return {0, sign};
    }
    return {};
}

} // namespace

// The corner is clamped first, so the room left for the size is never negative. With bounds 256
// wide, x 200 and width 100 give a width of 56, and x 300 gives an empty rectangle at 256. The
// bounds themselves must not be negative.
QRectF ResolveRect(const RealPixRect& rect, const QSizeF& bounds)
{
    if (!rect.set)
        return QRectF(QPointF(0, 0), bounds);
    const double x = std::clamp<double>(rect.x, 0, bounds.width());
    const double y = std::clamp<double>(rect.y, 0, bounds.height());
    const double width = rect.width > 0 ? std::min<double>(rect.width, bounds.width() - x) : bounds.width() - x;
    const double height = rect.height > 0 ? std::min<double>(rect.height, bounds.height() - y) : bounds.height() - y;
    return QRectF(x, y, width, height);
}

QRectF FitRect(const QRectF& source, const QRectF& destination, bool keepAspect)
{
    // An empty source would divide by zero below.
    if (!keepAspect || source.isEmpty() || destination.isEmpty())
        return destination;
    // The smaller ratio makes both sides fit: 400 x 300 into 200 x 200 takes 0.5, giving 200 x 150
    // placed 25 down.
    const double scale = std::min(destination.width() / source.width(), destination.height() / source.height());
    const QSizeF size(source.width() * scale, source.height() * scale);
    return QRectF(destination.center() - QPointF(size.width() / 2, size.height() / 2), size);
}

QRectF InterpolateRect(const QRectF& from, const QRectF& to, double progress)
{
    // Each edge moves linearly on its own, so position and size change together: edges 0 and 100
    // going to 20 and 60 are at 10 and 80 halfway.
    auto mix = [progress](double a, double b) { return a + (b - a) * progress; };
    return QRectF(QPointF(mix(from.left(), to.left()), mix(from.top(), to.top())),
                  QPointF(mix(from.right(), to.right()), mix(from.bottom(), to.bottom())));
}

QRectF WipeRevealed(const QRectF& area, RealPixDirection direction, double progress, bool fromNamedSide)
{
    const QPointF move = Movement(direction, fromNamedSide);
    // One edge stays fixed while the opposite one moves. For an area from 0 to 200 at progress
    // 0.25, moving right reveals 0 to 50 and moving left 150 to 200.
    QRectF revealed = area;
    if (move.x() > 0)
        revealed.setWidth(area.width() * progress);
    else if (move.x() < 0)
        revealed.setLeft(area.right() - area.width() * progress);
    else if (move.y() > 0)
        revealed.setHeight(area.height() * progress);
    else
        revealed.setTop(area.bottom() - area.height() * progress);
    return revealed;
}

QPointF PushStep(const QRectF& area, RealPixDirection direction, bool fromNamedSide)
{
    const QPointF move = Movement(direction, fromNamedSide);
    return QPointF(move.x() * area.width(), move.y() * area.height());
}

QPointF PushOffset(const QRectF& area, RealPixDirection direction, double progress, bool fromNamedSide)
{
    // For a 200 wide area pushed right, progress 0.25 gives 50: the old content sits at 50, the
    // new at 50 - 200 = -150.
    return PushStep(area, direction, fromNamedSide) * progress;
}
