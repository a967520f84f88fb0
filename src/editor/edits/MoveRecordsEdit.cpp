#include "editor/edits/MoveRecordsEdit.h"

#include "editor/EditHistory.h"
#include "model/RecordRows.h"

#include <QCoreApplication>

MoveRecordsEdit::MoveRecordsEdit(RecordRows& rows, int source, int target, bool copy, const QString& text)
    : QUndoCommand(text), m_rows(rows), m_source(source), m_target(target), m_copy(copy)
{
}

bool MoveRecordsEdit::Changes(const RecordRows& rows, int source, int target, bool copy)
{
    if (source < 0 || source >= rows.GetRecordCount() || target < 0 || target >= rows.GetRowCount())
        return false;
    // Onto its own row a record stays as it is, copied or not; moved onto
    // the row below it, it would land where it stands.
    return target != source && (copy || target != source + 1);
}

void MoveRecordsEdit::redo()
{
    if (m_copy) {
        m_landed = m_rows.CopyRows(m_source, 1, m_target);
        m_rows.SetCurrentRow(m_landed);
    } else {
        m_landed = m_rows.MoveRows(m_source, 1, m_target);
    }
}

void MoveRecordsEdit::undo()
{
    if (m_copy) {
        m_rows.RemoveRows(m_landed, 1);
        m_rows.SetCurrentRow(m_source);
    } else {
        // Above the row now at the source's old place; one further down when
        // the record went up, since it still stands above that place.
        m_rows.MoveRows(m_landed, 1, m_source > m_landed ? m_source + 1 : m_source);
    }
}

void PushRowDrag(RecordRows& rows, EditHistory& history, int source, int target, bool copy)
{
    if (MoveRecordsEdit::Changes(rows, source, target, copy))
        history.Push(new MoveRecordsEdit(rows, source, target, copy,
                                         copy ? QCoreApplication::translate("PushRowDrag", "Copy Record")
                                              : QCoreApplication::translate("PushRowDrag", "Move Record")));
}
