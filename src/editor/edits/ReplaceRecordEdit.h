#pragma once

#include "model/RealPixRecord.h"

#include <QUndoCommand>

class RecordRows;

// Edit Record: one row's record before and after the dialog. Undo and redo
// each write one of them back and make the row current.
class ReplaceRecordEdit : public QUndoCommand {
public:
    ReplaceRecordEdit(RecordRows& rows, int row, CRealPixRecord after, const QString& text);

    void redo() override;
    void undo() override;

private:
    void Show(const CRealPixRecord& record);

    RecordRows& m_rows;
    int m_row;
    CRealPixRecord m_before;
    CRealPixRecord m_after;
};
