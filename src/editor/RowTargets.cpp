/*
 * Keeps pending insertion rows current by observing RecordRows from construction to destruction,
 * so the rows must outlive this object. Add hands out an id, the observer callbacks adjust the
 * stored rows, and Take gives a row back once and drops it.
 */
#include "editor/RowTargets.h"

#include "model/RecordRows.h"

RowTargets::RowTargets(RecordRows& rows) : m_records(rows)
{
    m_records.AddObserver(this);
}

RowTargets::~RowTargets()
{
    m_records.RemoveObserver(this);
}

int RowTargets::Add(int row)
{
    const int id = m_next++;
    m_targets[id] = row;
    return id;
}

int RowTargets::Take(int id)
{
    const auto found = m_targets.find(id);
    if (found == m_targets.end())
        return -1;
    const int row = found->second;
    m_targets.erase(found);
    return row;
}

void RowTargets::RowsInserted(int first, int last)
{
    for (auto& [id, row] : m_targets) {
        if (row >= first)
            row += last - first + 1;
    }
}

void RowTargets::RowsRemoved(int first, int last)
{
    for (auto& [id, row] : m_targets) {
        // With rows 2 to 4 removed, a target at 6 becomes 3, and one at 3 becomes 2.
        if (row > last)
            row -= last - first + 1;
        else if (row >= first)
            row = first;
    }
}

// Rows first..last went to above the row that was at to.
void RowTargets::RowsMoved(int first, int last, int to)
{
    const int count = last - first + 1;
    for (auto& [id, row] : m_targets) {
        if (row < 0)
            continue;
        // The row to is counted before the move. Moving rows 2 to 3 above row 6 takes a target at
        // 3 to 5, and one at 5, which the block passed, to 3.
        if (row >= first && row <= last)
            row += (to > last ? to - count : to) - first;
        else if (to > last && row > last && row < to)
            row -= count;
        else if (to < first && row >= to && row < first)
            row += count;
    }
}

void RowTargets::RowsReset()
{
    for (auto& [id, row] : m_targets)
        row = -1;
}
