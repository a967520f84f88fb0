/*
 * Swaps one row's record between two kept copies, both written through Show; the old one is read
 * at construction, before the first redo overwrites it.
 */
#include "editor/ReplaceRecordCommand.h"

#include "model/RecordRows.h"

ReplaceRecordCommand::ReplaceRecordCommand(RecordRows& rows, int row, CRealPixRecord after, const QString& text)
    : QUndoCommand(text), m_rows(rows), m_row(row), m_before(rows.GetRecord(row)), m_after(std::move(after))
{
}

void ReplaceRecordCommand::redo()
{
    Show(m_after);
}

void ReplaceRecordCommand::undo()
{
    Show(m_before);
}

void ReplaceRecordCommand::Show(const CRealPixRecord& record)
{
    m_rows.ReplaceRecord(m_row, record);
    m_rows.SetCurrentRow(m_row);
    m_rows.MarkModified();
}
