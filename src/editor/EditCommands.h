#pragma once

#include <QObject>

class CCommandTable;
class EditHistory;
class RecordRows;

// The Edit menu's commands on the rows: Delete, Delete All, Undo and Redo.
// Each edit is one step of the history; Undo and Redo name the step they
// take in their menu text ("&Undo Insert Fade In").
class EditCommands : public QObject {
    Q_OBJECT

public:
    EditCommands(RecordRows& rows, EditHistory& history, const CCommandTable& table, QObject* parent = nullptr);

    // The current record; the row that moves into its place is current.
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
};

// Runs each of them when its action is triggered.
void ConnectEditCommands(const CCommandTable& table, EditCommands& commands);
