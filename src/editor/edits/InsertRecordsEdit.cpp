/*
 * Puts a batch of records in at a position settled once at construction, and undo takes the same
 * number out from there, so it relies on the rows being as redo left them.
 */
#include "editor/edits/InsertRecordsEdit.h"

#include "model/RecordRows.h"

InsertRecordsEdit::InsertRecordsEdit(RecordRows& rows, int position, std::vector<CRealPixRecord> records,
                                     const QString& text)
    : QUndoCommand(text), m_rows(rows), m_position(rows.InsertPosition(position)), m_records(std::move(records))
{
}

void InsertRecordsEdit::redo()
{
    m_rows.InsertRecords(m_position, m_records);
}

void InsertRecordsEdit::undo()
{
    m_rows.RemoveRows(m_position, static_cast<int>(m_records.size()));
}
