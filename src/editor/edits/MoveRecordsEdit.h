#pragma once

#include "model/RealPixRecord.h"

#include <QUndoCommand>

#include <vector>

class EditHistory;
class RecordRows;

// Record rows dragged above another row of the list, or (copy) copies of
// them put there, gathered in list order. The first of them where they
// land is current; Undo puts the list back and makes the first dragged row
// current again.
class MoveRecordsEdit : public QUndoCommand {
public:
    MoveRecordsEdit(RecordRows& rows, int source, int target, bool copy, const QString& text);
    // sources: record rows in list order.
    MoveRecordsEdit(RecordRows& rows, std::vector<int> sources, int target, bool copy, const QString& text);

    // Whether dragging record row source above row target changes the list:
    // the end mark does not move, and a row dropped on itself or on the row
    // below it stays where it is.
    static bool Changes(const RecordRows& rows, int source, int target, bool copy);
    // The same for rows dragged together: dropped on one of them, or (moved)
    // a single run of rows dropped just below itself, they stay.
    static bool Changes(const RecordRows& rows, const std::vector<int>& sources, int target, bool copy);

    void redo() override;
    void undo() override;

private:
    // The sources are one run of consecutive rows: the rows move as a block.
    bool IsOneRun() const;
    void RedoGathering();
    void UndoGathering();

    RecordRows& m_rows;
    std::vector<int> m_sources;
    int m_target;
    bool m_copy;
    int m_landed = -1; // where the first record went
};

// One step for a drag from source to target, when it changes anything
// (then true).
bool PushRowDrag(RecordRows& rows, EditHistory& history, int source, int target, bool copy);
// One step for a drag of several rows (in list order); "Move 3 Records".
bool PushRowDrag(RecordRows& rows, EditHistory& history, const std::vector<int>& sources, int target, bool copy);
