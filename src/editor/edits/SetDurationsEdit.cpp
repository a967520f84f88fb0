/*
 * Gives several rows one duration and keeps their earlier ones in a parallel list, which undo
 * pairs with the rows by index.
 */
#include "editor/edits/SetDurationsEdit.h"

#include "model/RecordRows.h"

namespace {

void SetDuration(RecordRows& rows, int row, int ms)
{
    // Works on a copy of the record and writes it back whole, so its other fields keep their
    // present values.
    CRealPixRecord record = rows.GetRecord(row);
    record.duration = ms;
    rows.ReplaceRecord(row, record);
}

} // namespace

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
        SetDuration(m_rows, row, m_duration);
}

void SetDurationsEdit::undo()
{
    for (std::size_t i = 0; i < m_records.size(); ++i)
        SetDuration(m_rows, m_records[i], m_before[i]);
}
