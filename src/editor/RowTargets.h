#pragma once

#include "model/RecordRowsObserver.h"

#include <map>

class RecordRows;

// Rows that work still under way will insert above (a drop whose files are
// still being read, or that waits for a dialog to close), each kept on the
// record the user chose while the rows change: inserts and removals above
// it, and a move of it, take it along; when its record goes, the row that
// takes its place is the target. -1 (the current row, as it is when the
// work goes in) stays -1.
class RowTargets : private RecordRowsObserver {
public:
    explicit RowTargets(RecordRows& rows);
    ~RowTargets() override;
    RowTargets(const RowTargets&) = delete;
    RowTargets& operator=(const RowTargets&) = delete;

    // Keeps row; the number names it.
    int Add(int row);
    // The row now, and forgets it; -1 for the current row or an unknown number.
    int Take(int id);
    // Forgets every one.
    void Clear() { m_targets.clear(); }

private:
    void RowsInserted(int first, int last) override;
    void RowsRemoved(int first, int last) override;
    void RowsMoved(int first, int last, int to) override;
    void RowsReset() override;

    RecordRows& m_records;
    std::map<int, int> m_targets; // number -> row
    int m_next = 0;
};
