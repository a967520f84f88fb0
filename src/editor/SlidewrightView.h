#pragma once

#include <QHeaderView>
#include <QPersistentModelIndex>
#include <QStringList>
#include <QTableView>

class CRecordListModel;
class QMimeData;
class Profile;
class RecordRows;

// The record list: one row per record and the end mark, in four columns
// whose widths are kept in the profile ("Editor"); the Link column keeps
// the width its links need and the Reference column takes the rest of the
// list's width. Its selection is the
// rows' current row, both ways. Files dropped on it are handed on with the
// row under the drop point; it runs and enables no command itself. A table view, not a tree:
// it lays out an inserted row without walking every other row.
class CSlidewrightView : public QTableView {
    Q_OBJECT

public:
    CSlidewrightView(RecordRows& rows, Profile& profile, QWidget* parent = nullptr);
    ~CSlidewrightView() override;

    CRecordListModel& Model() const { return *m_model; }
    // The column header (a table view's horizontal one).
    QHeaderView* header() const { return horizontalHeader(); }

    // The row a drop at pos (viewport coordinates) goes to: the row under it,
    // else the end mark.
    int DropRow(const QPoint& pos) const;
    // What a drag of a record row carries: the row, known only to this
    // list, and the record under the editors' own type.
    QMimeData* MakeRowDragData(int row) const;

    // Picture rows show thumbnails (taller rows), or the kind icons.
    void ShowThumbnails(bool on);
    bool ThumbnailsShown() const;

signals:
    // Enter or a double click on a row: edit the current record.
    void editRequested();
    // Local files were dropped on row (see DropRow).
    void filesDropped(QStringList paths, int row);
    // A record row of this list was dragged onto row (see DropRow); with
    // copy (Ctrl held) a copy of it goes there.
    void rowDragged(int source, int row, bool copy);

protected:
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void startDrag(Qt::DropActions supportedActions) override;
    void paintEvent(QPaintEvent* event) override;
    void selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) override;
    bool viewportEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                     const QList<int>& roles = QList<int>()) override;

private:
    void SetUpColumns();
    void FitReferenceColumn();
    void SaveColumnWidths();
    void ShowCurrentRow(int row);
    void OnViewCurrentChanged(const QModelIndex& current);
    // The row a drag of this list carries, or -1 for any other data.
    int DraggedRow(const QMimeData* data) const;
    // Accepts a drag of a row (a move, or a copy with Ctrl) or of files.
    bool AcceptDrag(QDragMoveEvent* event);
    // Marks the row a dragged row would land above; -1 for none.
    void ShowDropRow(int row);
    void KeepVisibleThumbnails();
    // The Type column's width that shows a thumbnail and any kind's label.
    int TypeWidthWithThumbnails() const;

    RecordRows& m_rows;
    Profile& m_profile;
    CRecordListModel* m_model;
    // Set while the rows change or the view shows their current row: the
    // selection moves then without the user.
    bool m_following = false;
    // Where the left button went down last: the spot a dragged row is held by.
    QPoint m_pressPoint;
    // While a row is dragged over the list: the row it would land above.
    int m_dropRow = -1;
    // The cell and the point of the tip shown last, so that a tip whose
    // text comes later (picture information) shows it where it stands.
    QPersistentModelIndex m_tipCell;
    QPoint m_tipPoint;
    bool m_fitting = false; // FitReferenceColumn is resizing columns
};
