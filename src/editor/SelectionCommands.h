#pragma once

#include <QObject>
#include <QString>

class CCommandTable;
class EditHistory;
class Profile;
class QWidget;
class RecordRows;
class RowSelection;

// The commands on the rows the user selected that are neither a delete nor
// the clipboard's: Set Duration of every selected record, Transitions
// Between Pictures (of the selection, or of the whole list when at most one
// row is selected), and a duration typed into the list's Duration cell.
// Each is one step of the history.
class SelectionCommands : public QObject {
    Q_OBJECT

public:
    SelectionCommands(RecordRows& rows, EditHistory& history, const RowSelection& selection, const Profile& profile,
                      QWidget* dialogParent, QObject* parent = nullptr);

    void SetDuration();
    void InsertTransitions();
    // The Duration cell of record row was given text: a duration in seconds
    // and tenths, or a message and no change.
    void SetDurationText(int row, const QString& text);

private:
    void ShowWarning(const QString& text);

    RecordRows& m_rows;
    EditHistory& m_history;
    const RowSelection& m_selection;
    const Profile& m_profile;
    QWidget* m_dialogParent;
};

// Runs Set Duration and Transitions Between Pictures when their actions are triggered.
void ConnectSelectionCommands(const CCommandTable& table, SelectionCommands& commands);
