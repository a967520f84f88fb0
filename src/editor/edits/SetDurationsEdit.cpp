#include "editor/edits/SetDurationsEdit.h"

#include "model/RecordRows.h"

SetDurationsEdit::SetDurationsEdit(RecordRows& rows, std::vector<int> records, int duration, const QString& text)
    : QUndoCommand(text), m_rows(rows), m_records(std::move(records)), m_duration(duration)
{
    m_before.reserve(m_records.size());
    for (int row : m_records)
        m_before.push_back(rows.GetRowDuration(row));
}

void SetDurationsEdit::redo()
{
    for (int row : m_records)
        m_rows.SetRowDuration(row, m_duration);
}

void SetDurationsEdit::undo()
{
    for (std::size_t i = 0; i < m_records.size(); ++i)
        m_rows.SetRowDuration(m_records[i], m_before[i]);
}
