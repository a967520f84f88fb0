#include "editor/edits/RemoveRecordsEdit.h"

#include "editor/RowSelection.h"
#include "model/RecordRows.h"

RemoveRecordsEdit::RemoveRecordsEdit(RecordRows& rows, int first, int count, const QString& text)
    : QUndoCommand(text), m_rows(rows)
{
    m_runs.emplace_back(first, rows.GetRecords(first, count));
}

RemoveRecordsEdit::RemoveRecordsEdit(RecordRows& rows, const std::vector<int>& records, const QString& text)
    : QUndoCommand(text), m_rows(rows)
{
    for (const auto& [first, count] : RowSelection::Runs(records))
        m_runs.emplace_back(first, rows.GetRecords(first, count));
}

// From the bottom up, so every run's first row still stands where it was
// read; the last removal (the top run's) makes the row that moves into its
// place current.
void RemoveRecordsEdit::redo()
{
    for (auto run = m_runs.rbegin(); run != m_runs.rend(); ++run)
        m_rows.RemoveRows(run->first, static_cast<int>(run->second.size()));
}

void RemoveRecordsEdit::undo()
{
    for (const auto& [first, records] : m_runs)
        m_rows.InsertRecords(first, records);
    if (!m_runs.empty())
        m_rows.SetCurrentRow(m_runs.front().first);
}
