/*
 * Paints the small pictures of the Type column. Three of the functions start from a transparent
 * canvas that carries the device pixel ratio, so their drawing is laid out in logical pixels and
 * stays sharp on a dense screen. The fourth puts its mark on a copy of a finished picture and
 * takes the size and ratio from that.
 */
#include "list/RowDecorations.h"

#include <QPainter>

#include <algorithm>

namespace {

constexpr int kBadgeSide = 16;

QPixmap Canvas(int side, qreal ratio)
{
    // A side of 48 at a ratio of 1.5 gives 72 by 72 device pixels, while painters still count to
    // 48. The fill is needed because a new pixmap's content is undefined.
    QPixmap pixmap(QSize(side, side) * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    return pixmap;
}

void PaintBadge(QPainter& painter, const QIcon& kind, int side)
{
    const QRect badge(side - kBadgeSide, side - kBadgeSide, kBadgeSide, kBadgeSide);
    painter.setPen(Qt::NoPen);
    // The nearly opaque white ground keeps the icon readable on a dark or busy picture.
    painter.setBrush(QColor(255, 255, 255, 220));
    painter.drawRoundedRect(badge, 3, 3);
    kind.paint(&painter, badge.adjusted(1, 1, -1, -1));
}

QRect Frame(int side)
{
    // An outline drawn by drawRect reaches one pixel beyond the rectangle's width and height; the
    // margin keeps it on the canvas.
    return QRect(1, 1, side - 2, side - 2);
}

} // namespace

QPixmap ThumbnailDecoration(const QImage& thumbnail, const QIcon& kind, int side, qreal ratio)
{
    QPixmap pixmap = Canvas(side, ratio);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    QSizeF drawn = QSizeF(thumbnail.size()) / ratio;
    // Bounding by the image's own size prevents enlargement. At a side of 48 and a ratio of 1.5, a
    // 72 by 36 image is drawn 48 by 24, starting 12 down; a smaller one keeps its size and is
    // centred.
    drawn = drawn.scaled(QSizeF(side, side).boundedTo(drawn), Qt::KeepAspectRatio);
    const QRectF target((side - drawn.width()) / 2, (side - drawn.height()) / 2, drawn.width(), drawn.height());
    painter.drawImage(target, thumbnail);
    PaintBadge(painter, kind, side);
    return pixmap;
}

QPixmap PlaceholderDecoration(const QIcon& kind, bool marked, int side, qreal ratio)
{
    QPixmap pixmap = Canvas(side, ratio);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRect frame = Frame(side);
    painter.setPen(QPen(QColor(160, 160, 160), 1, Qt::DashLine));
    painter.setBrush(QColor(240, 240, 240));
    painter.drawRect(frame);
    if (marked) {
        painter.setPen(QPen(QColor(200, 30, 30), 2));
        painter.drawLine(frame.topLeft(), frame.bottomRight());
        painter.drawLine(frame.topRight(), frame.bottomLeft());
    }
    const QRect middle((side - kBadgeSide) / 2, (side - kBadgeSide) / 2, kBadgeSide, kBadgeSide);
    kind.paint(&painter, middle);
    return pixmap;
}

QPixmap ColorSwatch(const QColor& color, int side, qreal ratio)
{
    QPixmap pixmap = Canvas(side, ratio);
    QPainter painter(&pixmap);
    painter.setPen(QColor(96, 96, 96));
    painter.setBrush(color);
    painter.drawRect(Frame(side).adjusted(4, 4, -4, -4));
    return pixmap;
}

QPixmap FindingBadge(const QPixmap& base, bool error)
{
    QPixmap pixmap = base;
    const qreal ratio = pixmap.devicePixelRatio();
    const int side = qRound(std::min(pixmap.width(), pixmap.height()) / ratio);
    // The mark takes five eighths of the side within limits: 10 for a side of 16, but 16 rather
    // than 30 for a side of 48.
    const int mark = std::clamp(side * 5 / 8, 9, kBadgeSide);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(60, 60, 60), 1));
    // The half pixel inset keeps the outline, one pixel wide, inside the mark's square.
    const QRectF area(0.5, 0.5, mark - 1, mark - 1);
    if (error) {
        painter.setBrush(QColor(210, 30, 30));
        painter.drawEllipse(area);
    } else {
        painter.setBrush(QColor(245, 190, 20));
        const QPointF corners[3] = {{area.center().x(), area.top()}, area.bottomRight(), area.bottomLeft()};
        painter.drawPolygon(corners, 3);
    }
    // The exclamation mark: a stroke and a dot.
    painter.setPen(QPen(error ? Qt::white : Qt::black, std::max(1.0, mark / 8.0)));
    const qreal x = area.center().x();
    // For a mark of 16 the stroke runs from about 5.3 to 10.4 and the dot sits near 13.
    painter.drawLine(QPointF(x, area.top() + mark * 0.3), QPointF(x, area.top() + mark * 0.62));
    painter.drawPoint(QPointF(x, area.top() + mark * 0.78));
    return pixmap;
}
