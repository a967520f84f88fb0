/*
 * Both directions overwrite the whole row through one helper. The earlier record is read at
 * construction, so the edit must be built before the row changes.
 */
#include "editor/edits/ReplaceRecordEdit.h"

#include "model/RecordRows.h"

ReplaceRecordEdit::ReplaceRecordEdit(RecordRows& rows, int row, CRealPixRecord after, const QString& text)
    : QUndoCommand(text), m_rows(rows), m_row(row), m_before(rows.GetRecord(row)), m_after(std::move(after))
{
}

void ReplaceRecordEdit::redo()
{
    Show(m_after);
}

void ReplaceRecordEdit::undo()
{
    Show(m_before);
}

void ReplaceRecordEdit::Show(const CRealPixRecord& record)
{
    m_rows.ReplaceRecord(m_row, record);
    m_rows.SetCurrentRow(m_row);
}
