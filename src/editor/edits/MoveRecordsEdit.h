#pragma once

#include <QUndoCommand>

class EditHistory;
class RecordRows;

// A record row dragged above another row of the list, or (copy) a copy of
// it put there. The row it lands on is current; Undo puts the list back and
// makes the dragged row current again.
class MoveRecordsEdit : public QUndoCommand {
public:
    MoveRecordsEdit(RecordRows& rows, int source, int target, bool copy, const QString& text);

    // Whether dragging record row source above row target changes the list:
    // the end mark does not move, and a row dropped on itself or on the row
    // below it stays where it is.
    static bool Changes(const RecordRows& rows, int source, int target, bool copy);

    void redo() override;
    void undo() override;

private:
    RecordRows& m_rows;
    int m_source;
    int m_target;
    bool m_copy;
    int m_landed = -1; // where the record went
};

// One step for a drag from source to target, when it changes anything.
void PushRowDrag(RecordRows& rows, EditHistory& history, int source, int target, bool copy);
