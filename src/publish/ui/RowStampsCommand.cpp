/*
 * Undo and redo of row stamps by writing back whole snapshots. The caller takes the first with
 * ReadValues before the change and the constructor takes the second, so build the command after
 * the rows have changed.
 */
#include "publish/ui/RowStampsCommand.h"

#include "model/RecordRows.h"

#include <algorithm>

RowStampsCommand::RowStampsCommand(RecordRows& rows, std::vector<std::uint32_t> before, const QString& text)
    : QUndoCommand(text), m_rows(rows), m_before(std::move(before)), m_after(ReadValues(rows))
{
}

std::vector<std::uint32_t> RowStampsCommand::ReadValues(const RecordRows& rows)
{
    std::vector<std::uint32_t> values;
    values.reserve(static_cast<std::size_t>(rows.GetRecordCount()));
    for (int row = 0; row < rows.GetRecordCount(); ++row)
        values.push_back(rows.GetRowStamp(row));
    return values;
}

void RowStampsCommand::redo()
{
    // QUndoStack::push calls this at once; the rows then still equal m_after, so that first call
    // writes nothing.
    Write(m_after);
}

void RowStampsCommand::undo()
{
    Write(m_before);
}

void RowStampsCommand::Write(const std::vector<std::uint32_t>& values)
{
    // Only the rows whose value differs: an unchanged row is not redrawn.
    const int count = std::min(m_rows.GetRecordCount(), static_cast<int>(values.size()));
    for (int row = 0; row < count; ++row) {
        if (m_rows.GetRowStamp(row) != values[static_cast<std::size_t>(row)])
            m_rows.SetRowValue(row, values[static_cast<std::size_t>(row)]);
    }
}
