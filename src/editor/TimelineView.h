#pragma once

#include "editor/TimelineGeometry.h"

#include <QAbstractScrollArea>
#include <QString>

#include <memory>

class EditHistory;
class QAbstractItemView;
class QItemSelectionModel;
class RecordRows;
class RowChangeWatcher;
class ThumbnailCache;

// The presentation along time: a ruler, then one block per record whose
// width is its duration (a picture with its thumbnail, a colour with its
// colour, an effect as the band it runs over between its neighbours), and a
// playhead at the time the preview shows. The selection is the record
// list's own (its selection model), both ways: a click selects a block's
// row, Ctrl and Shift as the list allows them. A click on the ruler asks the
// preview for that time. The wheel scrolls, Ctrl+wheel zooms around the
// pointer. A block's right edge dragged sets its duration in tenths of a
// second, shown as it moves and taken as one step of the edit history when
// the button comes up (Esc drops it). It paints only the blocks in view.
// Each block is an accessible child named "JPEG Picture, 4.0 s, a.jpg".
class CTimelineView : public QAbstractScrollArea {
    Q_OBJECT

public:
    CTimelineView(RecordRows& rows, QAbstractItemView& list, EditHistory& history, QWidget* parent = nullptr);
    ~CTimelineView() override;

    const TimelineGeometry& Geometry() const { return m_geometry; }
    void SetZoom(double pixelsPerSecond);
    // Scrolls so that ms is in view.
    void ScrollToTime(long long ms);

    // The time of the playhead (the preview's); -1 hides it.
    void SetPlayhead(int ms);
    int Playhead() const { return m_playhead; }

    // What a screen reader hears of row's block.
    QString BlockName(int row) const;
    // row's block in the viewport, and whether it is selected.
    QRect BlockRect(int row) const { return m_geometry.BlockRect(row); }
    bool IsRowSelected(int row) const;
    int RecordCount() const;

    QSize sizeHint() const override;

signals:
    // A click or drag on the ruler: the preview should show ms.
    void seekRequested(int ms);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void showEvent(QShowEvent* event) override;

private:
    // Selects row as a click with these modifiers does.
    void ClickRow(int row, Qt::KeyboardModifiers modifiers);
    void OnCurrentChanged(const QModelIndex& current);
    void OnRowsChanged();
    void UpdateScrollRange();
    void Seek(int x);
    void DragEdgeTo(int x);
    void FinishDrag();
    void CancelDrag();
    void SetDuration(int row, int ms);

    RecordRows& m_rows;
    QAbstractItemView& m_list;
    QItemSelectionModel& m_selection;
    EditHistory& m_history;
    TimelineGeometry m_geometry;
    std::unique_ptr<RowChangeWatcher> m_watcher;
    ThumbnailCache* m_thumbnails = nullptr;
    int m_playhead = -1;
    bool m_seeking = false;      // the button went down on the ruler
    int m_dragRow = -1;          // the row whose edge is dragged
    int m_anchor = -1;           // where a Shift+click selects from
    bool m_rangePending = false; // the scroll bar follows the rows
};
