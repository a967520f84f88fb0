#pragma once

#include <utility>
#include <vector>

class QItemSelectionModel;
class RecordRows;

// The rows the user chose in the record list, read from the list's own
// selection model (which any other view of the rows may share). The
// commands on the selection act on its record rows in list order; the end
// mark, which may be selected (Shift+End), is never among them.
class RowSelection {
public:
    RowSelection(const RecordRows& rows, QItemSelectionModel& model);

    // The selected record rows in list order; with no record selected, the
    // current row when it is a record (else none).
    std::vector<int> Records() const;
    // How many rows are selected, the end mark included.
    int SelectedRowCount() const;
    // Makes count rows from first the selection (the current row stays).
    void Select(int first, int count);

    // Runs of consecutive rows of a sorted list: (first, count) each.
    static std::vector<std::pair<int, int>> Runs(const std::vector<int>& rows);

private:
    std::vector<bool> SelectedMarks() const;

    const RecordRows& m_rows;
    QItemSelectionModel& m_model;
};
