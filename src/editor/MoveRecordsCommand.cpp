#include "editor/MoveRecordsCommand.h"

#include "editor/EditHistory.h"
#include "model/RecordRows.h"

#include <QCoreApplication>

MoveRecordsCommand::MoveRecordsCommand(RecordRows& rows, int source, int target, bool copy)
    : QUndoCommand(copy ? QCoreApplication::translate("MoveRecordsCommand", "Copy Record")
                        : QCoreApplication::translate("MoveRecordsCommand", "Move Record")),
      m_rows(rows), m_source(source), m_target(target), m_copy(copy)
{
}

bool MoveRecordsCommand::Changes(const RecordRows& rows, int source, int target, bool copy)
{
    if (source < 0 || source >= rows.GetRecordCount() || target < 0 || target >= rows.GetRowCount())
        return false;
    // Onto its own row a record stays as it is, copied or not; moved onto
    // the row below it, it would land where it stands.
    return target != source && (copy || target != source + 1);
}

void MoveRecordsCommand::redo()
{
    if (m_copy) {
        m_landed = m_rows.CopyRows(m_source, 1, m_target);
        m_rows.SetCurrentRow(m_landed);
    } else {
        m_landed = m_rows.MoveRows(m_source, 1, m_target);
    }
    m_rows.MarkModified();
}

void MoveRecordsCommand::undo()
{
    if (m_copy) {
        m_rows.RemoveRows(m_landed, 1);
        // With the copy gone, m_source is the dragged row's index again, even if the copy had
        // pushed it down.
        m_rows.SetCurrentRow(m_source);
    } else {
        // Above the row now at the source's old place; one further down when
        // the record went up, since it still stands above that place.
        m_rows.MoveRows(m_landed, 1, m_source > m_landed ? m_source + 1 : m_source);
    }
    m_rows.MarkModified();
}

void PushRowDrag(RecordRows& rows, EditHistory& history, int source, int target, bool copy)
{
    if (MoveRecordsCommand::Changes(rows, source, target, copy))
        history.Push(new MoveRecordsCommand(rows, source, target, copy));
}
