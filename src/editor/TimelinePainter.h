#pragma once

#include <QPalette>
#include <QSet>
#include <QString>

#include <functional>
#include <string>

class QPainter;
class RecordRows;
class ThumbnailCache;
class TimelineGeometry;

// Draws the timeline as its geometry places it: the ruler with its ticks,
// the blocks in view (and nothing else), the selection, the end of the
// presentation, the playhead and, while an edge is dragged, the duration
// it gives. The thumbnails come from a ThumbnailCache; the pictures
// wanted are those of the blocks drawn (Wanted()).
class TimelinePainter {
public:
    TimelinePainter(QPainter& painter, const TimelineGeometry& geometry, const RecordRows& rows,
                    const QPalette& palette, ThumbnailCache& thumbnails);

    void DrawRuler();
    // isSelected: whether a row is in the list's selection.
    void DrawBlocks(const std::function<bool(int)>& isSelected);
    void DrawPlayhead(int ms);
    void DrawTrial();

    const QSet<QString>& Wanted() const { return m_wanted; }
    // The file name of a picture path, whichever separator it uses.
    static QString FileNameOf(const std::string& path);

private:
    void DrawBlock(int row, const QRect& rect, bool selected);
    void DrawPicture(int row, const QRect& rect);
    void DrawColor(int row, const QRect& rect);
    void DrawEffect(int row, const QRect& rect);
    void DrawLabel(const QRect& rect, const QString& text, const QColor& color);

    QPainter& m_painter;
    const TimelineGeometry& m_geometry;
    const RecordRows& m_rows;
    const QPalette& m_palette;
    ThumbnailCache& m_thumbnails;
    QSet<QString> m_wanted;
};
