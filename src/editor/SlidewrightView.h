#pragma once

#include <QHeaderView>
#include <QPersistentModelIndex>
#include <QStringList>
#include <QTableView>
#include <QTimer>

#include <memory>
#include <vector>

class CRecordListModel;
class QMimeData;
class Profile;
class RecordRows;
class RowSelection;

// The record list: one row per record and the end mark, in four columns
// whose widths are kept in the profile ("Editor"); the Link column keeps
// the width its links need and the Reference column takes the rest of the
// list's width. Rows are selected as in a file list (Shift extends, Ctrl
// toggles); the current row is the rows' current row, both ways, and
// always selected: when the rows change it, it alone is. Files dropped on
// it, and its selected records dragged within it, are handed on with the
// row under the drop point; a duration typed into a record's Duration cell
// (F2, or a click on the current row's cell) is handed on as typed. It runs
// and enables no command itself. A table view, not a tree: it lays out an
// inserted row without walking every other row.
class CSlidewrightView : public QTableView {
    Q_OBJECT

public:
    CSlidewrightView(RecordRows& rows, Profile& profile, QWidget* parent = nullptr);
    ~CSlidewrightView() override;

    CRecordListModel& Model() const { return *m_model; }
    // The selected rows, read from the view's selection model.
    RowSelection& Selection() const { return *m_selection; }
    // Selects every record, never the end mark.
    void selectAll() override;
    using QTableView::edit;
    // The column header (a table view's horizontal one).
    QHeaderView* header() const { return horizontalHeader(); }

    // The row a drop at pos (viewport coordinates) goes to: the row under it,
    // else the end mark.
    int DropRow(const QPoint& pos) const;
    // What a drag of a record row carries: the row, known only to this
    // list, and the record under the editors' own type.
    QMimeData* MakeRowDragData(int row) const;
    // The same for record rows in list order: the rows and their records.
    QMimeData* MakeRowsDragData(const std::vector<int>& rows) const;
    // What a drag started on row carries: the selected records when the
    // row is one of them, else the row alone; nullptr on the end mark.
    QMimeData* MakeSelectionDragData(int row) const;

    // Picture rows show thumbnails (taller rows), or the kind icons.
    void ShowThumbnails(bool on);
    bool ThumbnailsShown() const;

signals:
    // Enter or a double click on a row: edit the current record.
    void editRequested();
    // Local files were dropped on row (see DropRow).
    void filesDropped(QStringList paths, int row);
    // Record rows of this list (in list order) were dragged onto row (see
    // DropRow); with copy (Ctrl held) copies of them go there.
    void rowsDragged(std::vector<int> sources, int row, bool copy);
    // The Duration cell of record row was given text.
    void durationEdited(int row, QString text);

protected:
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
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
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
    void commitData(QWidget* editor) override;

private:
    void SetUpColumns();
    void FitReferenceColumn();
    void ScheduleFit();
    void SaveColumnWidths();
    void ShowCurrentRow(int row);
    void OnViewCurrentChanged(const QModelIndex& current);
    // The rows a drag of this list carries; none for any other data.
    std::vector<int> DraggedRows(const QMimeData* data) const;
    // After the rows changed: a current row left unselected is the selection.
    void SelectCurrentRow();
    // Before the rows change: the current row alone is the selection.
    void SelectOnlyCurrentRow();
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
    std::unique_ptr<RowSelection> m_selection;
    // Set while the rows change or the view shows their current row: the
    // selection moves then without the user.
    bool m_following = false;
    // Set while the view hands its current row to the rows: the selection
    // the user is making stays.
    bool m_leading = false;
    // Where the left button went down last: the spot a dragged row is held by.
    QPoint m_pressPoint;
    // While a row is dragged over the list: the row it would land above.
    int m_dropRow = -1;
    // The cell and the point of the tip shown last, so that a tip whose
    // text comes later (picture information) shows it where it stands.
    QPersistentModelIndex m_tipCell;
    // The Duration cell being edited in place; the one a click will edit
    // unless a double click follows.
    QPersistentModelIndex m_editedCell;
    QPersistentModelIndex m_clickedCell;
    bool m_committing = false; // the Duration cell's text is being handed on
    QTimer m_clickEdit;
    QPoint m_tipPoint;
    bool m_fitting = false; // FitReferenceColumn is resizing columns
    bool m_fitScheduled = false;
};
