/*
 * Keeps the stamps of all record rows as two full lists and writes one or the other back. Stamps
 * already changed in the rows can also be turned into a step afterwards, given the list read
 * before the change.
 */
#include "editor/edits/SetRowStampsEdit.h"

#include "model/RecordRows.h"

#include <algorithm>

SetRowStampsEdit::SetRowStampsEdit(RecordRows& rows, std::vector<std::uint32_t> before,
                                   std::vector<std::uint32_t> after, const QString& text)
    : QUndoCommand(text), m_rows(rows), m_before(std::move(before)), m_after(std::move(after))
{
}

std::unique_ptr<SetRowStampsEdit> SetRowStampsEdit::TakeBack(RecordRows& rows, std::vector<std::uint32_t> before,
                                                             const QString& text)
{
    // The present stamps must be read before Write replaces them, and the old list is moved into
    // the edit only after Write has used it.
    std::vector<std::uint32_t> after = ReadStamps(rows);
    Write(rows, before);
    return std::make_unique<SetRowStampsEdit>(rows, std::move(before), std::move(after), text);
}

std::vector<std::uint32_t> SetRowStampsEdit::ReadStamps(const RecordRows& rows)
{
    std::vector<std::uint32_t> values;
    values.reserve(static_cast<std::size_t>(rows.GetRecordCount()));
    for (int row = 0; row < rows.GetRecordCount(); ++row)
        values.push_back(rows.GetRowStamp(row));
    return values;
}

void SetRowStampsEdit::redo()
{
    Write(m_rows, m_after);
}

void SetRowStampsEdit::undo()
{
    Write(m_rows, m_before);
}

// Stops at the shorter of the two: a list of 5 values for 3 records writes 3, and rows without a
// value stay as they are.
void SetRowStampsEdit::Write(RecordRows& rows, const std::vector<std::uint32_t>& values)
{
    // Only the rows whose value differs: an unchanged row is not redrawn.
    const int count = std::min(rows.GetRecordCount(), static_cast<int>(values.size()));
    for (int row = 0; row < count; ++row) {
        if (rows.GetRowStamp(row) != values[static_cast<std::size_t>(row)])
            rows.SetRowValue(row, values[static_cast<std::size_t>(row)]);
    }
}
