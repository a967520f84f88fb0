#pragma once

#include "model/RealPixRecord.h"

#include <QUndoCommand>

#include <vector>

class RecordRows;

// One record put directly above each of several rows (Transitions Between
// Pictures), as one step. The current row stays on its record; undo takes
// the records out again.
class InsertAboveRowsEdit : public QUndoCommand {
public:
    // rows: the rows as they are now, in list order.
    InsertAboveRowsEdit(RecordRows& rows, std::vector<int> above, CRealPixRecord record, const QString& text);

    void redo() override;
    void undo() override;

private:
    RecordRows& m_rows;
    std::vector<int> m_above;
    CRealPixRecord m_record;
    int m_current;
};
