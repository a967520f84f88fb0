#pragma once

#include "model/RealPixRecord.h"

#include <QUndoCommand>

#include <vector>

class RecordRows;

// Removes a range of records (Delete, Delete All), keeping them for Undo,
// which puts them back and makes the first of them current.
class RemoveRecordsEdit : public QUndoCommand {
public:
    RemoveRecordsEdit(RecordRows& rows, int first, int count, const QString& text);

    void redo() override;
    void undo() override;

private:
    RecordRows& m_rows;
    int m_first;
    std::vector<CRealPixRecord> m_records;
};
