#include "editor/edits/InsertAboveRowsEdit.h"

#include "model/RecordRows.h"

#include <algorithm>

InsertAboveRowsEdit::InsertAboveRowsEdit(RecordRows& rows, std::vector<int> above, CRealPixRecord record,
                                         const QString& text)
    : QUndoCommand(text), m_rows(rows), m_above(std::move(above)), m_record(std::move(record)),
      m_current(rows.GetCurrentRow())
{
}

// From the bottom up, so each row is still where it was counted.
void InsertAboveRowsEdit::redo()
{
    const std::vector<CRealPixRecord> one{m_record};
    for (auto row = m_above.rbegin(); row != m_above.rend(); ++row)
        m_rows.InsertRecords(*row, one);
    // The current record moved down by the records put above it.
    const auto before = std::upper_bound(m_above.begin(), m_above.end(), m_current) - m_above.begin();
    m_rows.SetCurrentRow(m_current < 0 ? -1 : m_current + static_cast<int>(before));
}

void InsertAboveRowsEdit::undo()
{
    // The record put above row i of the list stands at i plus the ones above it.
    for (int i = static_cast<int>(m_above.size()) - 1; i >= 0; --i)
        m_rows.RemoveRows(m_above[static_cast<std::size_t>(i)] + i, 1);
    m_rows.SetCurrentRow(m_current);
}
