#pragma once

#include "model/RealPixRecord.h"

#include <QUndoCommand>

#include <vector>

class RecordRows;

// Inserts records at a row (one insert, or the pictures of a drop). Undo
// takes them out again and makes the row that was at the position current.
class InsertRecordsEdit : public QUndoCommand {
public:
    // position as RecordRows::InsertPosition takes it (-1: the current row),
    // fixed now so a redo puts the records back at the same place.
    InsertRecordsEdit(RecordRows& rows, int position, std::vector<CRealPixRecord> records, const QString& text);

    void redo() override;
    void undo() override;

private:
    RecordRows& m_rows;
    int m_position;
    std::vector<CRealPixRecord> m_records;
};
