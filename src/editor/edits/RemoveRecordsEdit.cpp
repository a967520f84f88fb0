#include "editor/edits/RemoveRecordsEdit.h"

#include "model/RecordRows.h"

RemoveRecordsEdit::RemoveRecordsEdit(RecordRows& rows, int first, int count, const QString& text)
    : QUndoCommand(text), m_rows(rows), m_first(first), m_records(rows.GetRecords(first, count))
{
}

void RemoveRecordsEdit::redo()
{
    m_rows.RemoveRows(m_first, static_cast<int>(m_records.size()));
}

void RemoveRecordsEdit::undo()
{
    m_rows.InsertRecords(m_first, m_records);
    m_rows.SetCurrentRow(m_first);
}
