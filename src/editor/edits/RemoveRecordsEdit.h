#pragma once

#include "model/RealPixRecord.h"

#include <QUndoCommand>

#include <utility>
#include <vector>

class RecordRows;

// Removes records (Delete, Cut, Delete All), a range or the rows of a
// selection, keeping them for Undo, which puts them back where they stood
// and makes the first of them current.
class RemoveRecordsEdit : public QUndoCommand {
public:
    RemoveRecordsEdit(RecordRows& rows, int first, int count, const QString& text);
    // The record rows given in list order, gaps and all.
    RemoveRecordsEdit(RecordRows& rows, const std::vector<int>& records, const QString& text);

    void redo() override;
    void undo() override;

private:
    RecordRows& m_rows;
    // Each run of consecutive rows: its first row and its records, top down.
    std::vector<std::pair<int, std::vector<CRealPixRecord>>> m_runs;
};
