#pragma once

#include <QUndoCommand>

#include <vector>

class RecordRows;

// One duration given to record rows (Set Duration, the Duration cell
// edited in place): redo writes it into each, undo each row's duration
// before. The current row stays, and so does the list's selection.
class SetDurationsEdit : public QUndoCommand {
public:
    // records: record rows in list order.
    SetDurationsEdit(RecordRows& rows, std::vector<int> records, int duration, const QString& text);

    void redo() override;
    void undo() override;

private:
    RecordRows& m_rows;
    std::vector<int> m_records;
    std::vector<int> m_before;
    int m_duration;
};
