#include "preview/DisplayScale.h"

#include "preview/reader/RealPixTimeline.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace {

// Shrunk sides are cut down, so the product stays within what it was cut to.
int ScaleSide(double side, double scale)
{
    const double scaled = side * scale;
    const double whole = scale < 1.0 ? std::floor(scaled + 1e-9) : std::round(scaled);
    return int(std::clamp<double>(whole, 1, INT32_MAX));
}

// size scaled by at most scale (shrunk) or about scale (enlarged): its
// exact shape where its sides' common divisor allows (6000 x 4000 is 3 x 2 times 2000, so 1620 x 1080 and not
// 1620 x 1081), else each side rounded.
QSize ScaleSize(QSize size, double scale)
{
    if (scale == 1.0)
        return size;
    const int divisor = std::gcd(size.width(), size.height());
    const auto times = static_cast<qint64>(std::floor(scale * divisor + 1e-9));
    if (scale < 1.0 && divisor > 0 && times >= 1)
        return QSize(int(size.width() / divisor * times), int(size.height() / divisor * times));
    return QSize(ScaleSide(size.width(), scale), ScaleSide(size.height(), scale));
}

// A destination on the display, edge by edge, so neighbouring rectangles stay neighbours.
void ScaleRect(RealPixRect& rect, double sx, double sy)
{
    if (!rect.set)
        return;
    const auto edge = [](double at, double scale) {
        return int(std::clamp<double>(std::llround(at * scale), INT32_MIN, INT32_MAX));
    };
    const int left = edge(rect.x, sx);
    const int top = edge(rect.y, sy);
    rect.width = std::max(0, edge(double(rect.x) + rect.width, sx) - left);
    rect.height = std::max(0, edge(double(rect.y) + rect.height, sy) - top);
    rect.x = left;
    rect.y = top;
}

} // namespace

QSize FitDrawnSize(QSize display, QSize wanted)
{
    const QSize size = wanted.isEmpty() ? display : wanted;
    const double width = std::max(size.width(), 1);
    const double height = std::max(size.height(), 1);
    double scale = std::min(
        {1.0, std::sqrt(double(kMaxDrawnPixels) / (width * height)), kMaxDrawnSide / width, kMaxDrawnSide / height});
    QSize drawn = ScaleSize(QSize(int(width), int(height)), scale);
    // A side held at 1 pixel keeps the other from shrinking with it: the
    // other alone then stays within the bounds.
    while (qint64(drawn.width()) * drawn.height() > kMaxDrawnPixels) {
        scale *= 0.999;
        drawn = ScaleSize(QSize(int(width), int(height)), scale);
    }
    return drawn;
}

QSize FitWithin(QSize size, QSize box)
{
    if (size.isEmpty() || box.isEmpty())
        return box.isEmpty() ? QSize(1, 1) : box;
    const double scale = std::min({1.0, double(box.width()) / size.width(), double(box.height()) / size.height()});
    const QSize fitted = ScaleSize(size, scale);
    return fitted.boundedTo(box);
}

QRect PlaceWithin(QSize display, QSize frame)
{
    const double scale = std::min(double(frame.width()) / std::max(display.width(), 1),
                                  double(frame.height()) / std::max(display.height(), 1));
    const QSize inside = ScaleSize(display, scale).boundedTo(frame);
    return QRect(QPoint((frame.width() - inside.width()) / 2, (frame.height() - inside.height()) / 2), inside);
}

void ScaleTimeline(RealPixTimeline& timeline, QSize drawn)
{
    RealPixHead& head = timeline.head;
    if (drawn.width() == head.width && drawn.height() == head.height)
        return;
    const double sx = double(drawn.width()) / head.width;
    const double sy = double(drawn.height()) / head.height;
    for (RealPixEffect& effect : timeline.effects)
        ScaleRect(effect.dst, sx, sy);
    head.width = drawn.width();
    head.height = drawn.height();
}
