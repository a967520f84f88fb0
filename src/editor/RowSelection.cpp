/*
 * Turns the ranges of a selection model into sorted record rows, and selects a block of rows in
 * turn. SelectedMarks flattens the ranges to one flag per row, which Records and SelectedRowCount
 * both read, so a row counts once however many ranges cover it. Nothing is cached: each call reads
 * the selection afresh.
 */
#include "editor/RowSelection.h"

#include "model/RecordRows.h"

#include <QItemSelectionModel>

#include <algorithm>

RowSelection::RowSelection(const RecordRows& rows, QItemSelectionModel& model) : m_rows(rows), m_model(model) {}

// One mark per row, from the selection's ranges: a selection of every row is
// one range, so a long list is read without a list of indexes.
std::vector<bool> RowSelection::SelectedMarks() const
{
    const int count = m_rows.GetRowCount();
    std::vector<bool> marks(static_cast<std::size_t>(count), false);
    for (const QItemSelectionRange& range : m_model.selection()) {
        // Clamped so that a range reaching past the rows of m_rows can't index outside marks.
        const int first = std::max(range.top(), 0);
        const int last = std::min(range.bottom(), count - 1);
        for (int row = first; row <= last; ++row)
            marks[static_cast<std::size_t>(row)] = true;
    }
    return marks;
}

std::vector<int> RowSelection::Records() const
{
    const std::vector<bool> marks = SelectedMarks();
    std::vector<int> records;
    // Going up row by row gives the sorted list without duplicates that Runs relies on.
    for (int row = 0; row < m_rows.GetRecordCount(); ++row) {
        if (marks[static_cast<std::size_t>(row)])
            records.push_back(row);
    }
    const int current = m_rows.GetCurrentRow();
    if (records.empty() && current >= 0 && current < m_rows.GetRecordCount())
        records.push_back(current);
    return records;
}

void RowSelection::Select(int first, int count)
{
    const QAbstractItemModel* model = m_model.model();
    if (model == nullptr || count <= 0)
        return;
    const QModelIndex top = model->index(first, 0);
    // Three rows from row 5 span rows 5 to 7, in every column. If either corner is not in the
    // model, the selection stays as it was.
    const QModelIndex bottom = model->index(first + count - 1, model->columnCount() - 1);
    if (top.isValid() && bottom.isValid())
        m_model.select(QItemSelection(top, bottom), QItemSelectionModel::ClearAndSelect);
}

int RowSelection::SelectedRowCount() const
{
    const std::vector<bool> marks = SelectedMarks();
    return static_cast<int>(std::count(marks.begin(), marks.end(), true));
}

std::vector<std::pair<int, int>> RowSelection::Runs(const std::vector<int>& rows)
{
    std::vector<std::pair<int, int>> runs;
    for (int row : rows) {
        // A row joins the last run when it equals first + count: 2, 3, 4, 7 gives (2, 3) and (7,
        // 1).
        if (!runs.empty() && runs.back().first + runs.back().second == row)
            ++runs.back().second;
        else
            runs.emplace_back(row, 1);
    }
    return runs;
}
