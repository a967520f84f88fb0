#pragma once

#include <QObject>

class CCommandTable;
class EditHistory;
class RecordRows;
class RowSelection;

// The Edit menu's commands on the rows: Delete, Delete All, Undo and Redo.
// Each edit is one step of the history; Undo and Redo name the step they
// take in their menu text ("&Undo Insert Fade In").
class EditCommands : public QObject {
    Q_OBJECT

public:
    EditCommands(RecordRows& rows, EditHistory& history, const CCommandTable& table, const RowSelection& selection,
                 QObject* parent = nullptr);

    // The selected records ("Delete", "Delete 3 Records"); the row that
    // moves into the place of the first of them is current.
    void Delete();
    // Every record; the end mark stays.
    void DeleteAll();
    void Undo();
    void Redo();

private:
    void ShowStepNames();

    RecordRows& m_rows;
    EditHistory& m_history;
    const CCommandTable& m_table;
    const RowSelection& m_selection;
};

// Runs each of them when its action is triggered.
void ConnectEditCommands(const CCommandTable& table, EditCommands& commands);
