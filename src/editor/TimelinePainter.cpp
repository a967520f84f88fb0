/*
 * Paints the timeline in layers with a painter it is lent, so what is called later covers what
 * came before. DrawBlocks walks the visible rows and hands each one it draws to DrawBlock, which
 * clips to the block and picks a picture, colour, effect or plain fill by the row's kind.
 * Positions come from the geometry, contents from the rows. Drawing a picture also adds its path
 * to m_wanted, so Wanted() is complete only once DrawBlocks has returned.
 */
#include "editor/TimelinePainter.h"

#include "base/ui/CoreText.h"
#include "editor/TimelineGeometry.h"
#include "list/KindIcons.h"
#include "list/ThumbnailCache.h"
#include "model/RecordKind.h"
#include "model/RecordRows.h"
#include "model/TimeValues.h"
#include "model/ui/QtColor.h"

#include <QPainter>

#include <algorithm>

namespace {

constexpr int kIconSide = 16;

// Picks black or white text by the background's HSL lightness: grey 128 is about 0.50 and gets
// white, grey 150 about 0.59 and gets black.
QColor TextOn(const QColor& color)
{
    return color.lightnessF() > 0.55 ? QColor(Qt::black) : QColor(Qt::white);
}

} // namespace

QString TimelinePainter::FileNameOf(const std::string& path)
{
    const QString text = FromCoreText(path);
    // lastIndexOf gives -1 for a separator that is absent, so the larger index is the last
    // separator of either sort. "C:\a/b.jpg" has them at 2 and 4 and gives "b.jpg"; with neither,
    // -1 + 1 keeps the whole text.
    const qsizetype slash = std::max(text.lastIndexOf(QLatin1Char('/')), text.lastIndexOf(QLatin1Char('\\')));
    return text.mid(slash + 1);
}

// Keeps references to all five arguments, so each must outlive this object.
TimelinePainter::TimelinePainter(QPainter& painter, const TimelineGeometry& geometry, const RecordRows& rows,
                                 const QPalette& palette, ThumbnailCache& thumbnails)
    : m_painter(painter), m_geometry(geometry), m_rows(rows), m_palette(palette), m_thumbnails(thumbnails)
{
}

void TimelinePainter::DrawRuler()
{
    const int width = m_geometry.ViewWidth();
    const int height = TimelineGeometry::kRulerHeight;
    m_painter.fillRect(QRect(0, 0, width, height), m_palette.color(QPalette::Button));
    m_painter.setPen(m_palette.color(QPalette::Mid));
    m_painter.drawLine(0, height - 1, width, height - 1);
    const long long step = m_geometry.TickStep();
    const long long half = step / 2;
    m_painter.setPen(m_palette.color(QPalette::ButtonText));
    // Starts at the multiple of half at or before the left edge, so ticks stay tied to times as
    // the view scrolls. With a step of 1000 and 1730 at the left edge, it starts at 1500 (minor),
    // then 2000 (major, with a label). The step has to be even and not zero: half is a divisor,
    // and two halves must make a step.
    for (long long ms = m_geometry.TimeAtX(0) / half * half; m_geometry.XOfTime(ms) < width; ms += half) {
        const int x = m_geometry.XOfTime(ms);
        const bool major = ms % step == 0;
        m_painter.drawLine(x, major ? height / 2 : height * 3 / 4, x, height - 1);
        if (major)
            m_painter.drawText(x + 3, height / 2 + 2, QString::fromStdString(FormatRulerTime(ms, step)));
    }
}

void TimelinePainter::DrawBlocks(const std::function<bool(int)>& isSelected)
{
    const auto [first, last] = m_geometry.VisibleRows();
    // Blocks narrower than a pixel that fall on the one before are drawn once.
    int lastRight = -1;
    // Looked up once and then carried along by adding durations. An empty range (first after last)
    // must not ask for a start.
    long long start = first <= last ? m_geometry.StartOf(first) : 0;
    // The start moves on before the row does, so it adds the duration of the row just handled;
    // this also runs for skipped blocks.
    for (int row = first; row <= last; start += m_geometry.DurationOf(row), ++row) {
        const QRect rect = m_geometry.BlockRectFrom(row, start);
        // A selected row is drawn however narrow it is, so that the selection stays visible. After
        // a block of width 0 at x 10, others of width 0 at 10 are skipped and one at 11 is drawn.
        if (rect.width() < 1 && rect.x() <= lastRight && !isSelected(row))
            continue;
        DrawBlock(row, rect, isSelected(row));
        lastRight = rect.x() + rect.width();
    }
    const int end = m_geometry.XOfTime(m_geometry.TotalDuration());
    m_painter.setPen(QPen(m_palette.color(QPalette::Text), 1, Qt::DashLine));
    m_painter.drawLine(end, TimelineGeometry::kLaneTop, end, m_geometry.ViewHeight());
}

void TimelinePainter::DrawBlock(int row, const QRect& rect, bool selected)
{
    const int kind = m_rows.GetRowKind(row);
    // Widens an empty block to one pixel: width 0 grows by 1, while width 5 gives max(-4, 0) and
    // stays.
    const QRect shown = rect.adjusted(0, 0, std::max(1 - rect.width(), 0), 0);
    m_painter.save();
    // Without the clip, a thumbnail wider than its block would run over the next one. It ends with
    // restore(), which also drops this block's pens and brushes.
    m_painter.setClipRect(shown.intersected(QRect(0, 0, m_geometry.ViewWidth(), m_geometry.ViewHeight())));
    if (IsPictureKind(kind))
        DrawPicture(row, shown);
    else if (IsColorKind(kind))
        DrawColor(row, shown);
    else if (TimelineGeometry::IsEffectKind(kind))
        DrawEffect(row, shown);
    else
        m_painter.fillRect(shown, m_palette.color(QPalette::Mid));
    m_painter.setPen(m_palette.color(QPalette::Shadow));
    // A one pixel outline reaches one pixel past the rectangle's width and height, hence the -1 to
    // stay inside the clip.
    m_painter.drawRect(shown.adjusted(0, 0, -1, -1));
    if (selected) {
        QColor highlight = m_palette.color(QPalette::Highlight);
        m_painter.setPen(QPen(highlight, 2));
        // The pen is two pixels wide, so the outline moves in by one to keep its outer half from
        // being clipped.
        m_painter.drawRect(shown.adjusted(1, 1, -1, -1));
        highlight.setAlpha(70);
        m_painter.fillRect(shown, highlight);
    }
    m_painter.restore();
}

void TimelinePainter::DrawPicture(int row, const QRect& rect)
{
    m_painter.fillRect(rect, m_palette.color(QPalette::AlternateBase));
    const QString path = FromCoreText(m_rows.GetRowReference(row));
    // Noted whether or not the thumbnail is there yet, since the view drops pictures that are not
    // in this set after painting.
    m_wanted.insert(path);
    const ThumbnailCache::Entry* entry = m_thumbnails.Find(path);
    const QRect inner = rect.adjusted(2, 2, -2, -2);
    int textLeft = inner.left();
    if (entry != nullptr && !entry->image.isNull()) {
        // As high as the lane, at most three times as wide; the block clips it.
        const QSize size = entry->image.size().scaled(QSize(inner.height() * 3, inner.height()), Qt::KeepAspectRatio);
        // With an inner height of 40 the limit is 120 by 40: a 96 by 64 image becomes 60 by 40, a
        // 96 by 16 one 120 by 20.
        const QRect target(inner.topLeft(), size);
        m_painter.drawImage(target, entry->image);
        textLeft = target.right() + 4;
    } else {
        // Stands in while there is no entry or its image is null.
        KindIcon(m_rows.GetRowKind(row)).paint(&m_painter, QRect(inner.topLeft(), QSize(kIconSide, kIconSide)));
        textLeft += kIconSide + 4;
    }
    // The width may be negative in a narrow block; DrawLabel then draws nothing.
    const QRect text(textLeft, inner.top(), inner.right() - textLeft, inner.height());
    DrawLabel(text, FileNameOf(m_rows.GetRowReference(row)), m_palette.color(QPalette::Text));
}

void TimelinePainter::DrawColor(int row, const QRect& rect)
{
    const ColorValue value = m_rows.GetRowValue(row);
    // The label's colour is chosen from this one, so it also suits the palette colour used for
    // kNoColor.
    const QColor color = value == kNoColor ? m_palette.color(QPalette::Mid) : ToQColor(value);
    m_painter.fillRect(rect, color);
    DrawLabel(rect.adjusted(4, 2, -4, -2), QString::fromLatin1(GetKindLabel(m_rows.GetRowKind(row))).trimmed(),
              TextOn(color));
}

// The band an effect runs over, with a wedge from its start to its end.
void TimelinePainter::DrawEffect(int row, const QRect& rect)
{
    QColor band = m_palette.color(QPalette::Highlight);
    band.setAlpha(60);
    m_painter.fillRect(rect, band);
    QColor wedge = m_palette.color(QPalette::Highlight);
    wedge.setAlpha(130);
    // QRect::right() and bottom() name the last pixel inside, so + 1 reaches the true edge: left
    // 10 and width 20 give right() 29 and an edge at 30.
    const QPointF points[] = {QPointF(rect.left(), rect.bottom() + 1), QPointF(rect.right() + 1, rect.top()),
                              QPointF(rect.right() + 1, rect.bottom() + 1)};
    m_painter.setPen(Qt::NoPen);
    m_painter.setBrush(wedge);
    m_painter.drawPolygon(points, 3);
    // Leaves out the icon unless it fits with two pixels on either side, 20 in all.
    if (rect.width() >= kIconSide + 4) {
        const QRect icon(rect.left() + 2, rect.center().y() - kIconSide / 2, kIconSide, kIconSide);
        KindIcon(m_rows.GetRowKind(row)).paint(&m_painter, icon);
    }
}

void TimelinePainter::DrawLabel(const QRect& rect, const QString& text, const QColor& color)
{
    if (rect.width() < 12)
        return;
    m_painter.setPen(color);
    const QString shown = m_painter.fontMetrics().elidedText(text, Qt::ElideRight, rect.width());
    m_painter.drawText(rect, Qt::AlignLeft | Qt::AlignTop, shown);
}

// A negative time means no playhead. The line starts at y 0 and its head lies over the ruler, so
// the ruler must be drawn first.
void TimelinePainter::DrawPlayhead(int ms)
{
    if (ms < 0)
        return;
    const int x = m_geometry.XOfTime(ms);
    const QColor red(200, 20, 20);
    m_painter.setPen(QPen(red, 1));
    m_painter.drawLine(x, 0, x, m_geometry.ViewHeight());
    const QPointF head[] = {QPointF(x - 5, 0), QPointF(x + 5, 0), QPointF(x, 7)};
    m_painter.setBrush(red);
    m_painter.drawPolygon(head, 3);
}

// The duration a dragged edge gives, in a box beside the edge.
void TimelinePainter::DrawTrial()
{
    const int row = m_geometry.TrialRow();
    if (row < 0)
        return;
    const QString text = FromCoreText(FormatDurationText(m_geometry.TrialDuration())) + QStringLiteral(" s");
    const QRect block = m_geometry.BlockRect(row);
    // The extra 8 by 4 leaves four pixels beside the centred text and two above and below.
    const QSize size = m_painter.fontMetrics().size(0, text) + QSize(8, 4);
    const QRect box(QPoint(block.right() + 4, block.top() + 2), size);
    m_painter.fillRect(box, m_palette.color(QPalette::ToolTipBase));
    m_painter.setPen(m_palette.color(QPalette::ToolTipText));
    m_painter.drawRect(box.adjusted(0, 0, -1, -1));
    m_painter.drawText(box, Qt::AlignCenter, text);
}
