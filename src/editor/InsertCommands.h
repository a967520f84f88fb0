#pragma once

#include "model/Color.h"
#include "model/RealPixRecord.h"

#include <QObject>

#include <vector>

class CCommandTable;
class EditHistory;
class Profile;
class QWidget;
class RecordRows;

// The Insert menu's commands and Edit Record. Each insert puts one record
// directly above the current row, with the default duration of its kind
// (read from the "Duration" settings when it is inserted); Edit Record opens
// the current row's dialog and writes the dialog's values back into the row.
// Each is one step of the edit history.
class CInsertCommands : public QObject {
    Q_OBJECT

public:
    CInsertCommands(RecordRows& rows, EditHistory& history, Profile& profile, QWidget* dialogParent);

    // A JPEG, GIF or PNG file chosen in the picture file dialog.
    void InsertPicture();
    // One of the sixteen palette kinds (5..20).
    void InsertColor(int kind);
    // A colour chosen in the colour picker; one equal to a palette colour
    // inserts that palette kind.
    void InsertCustomColor();
    // One of the twelve effects (22..33).
    void InsertEffect(int kind);
    // The current row's dialog; nothing for the end mark or no row.
    void EditRecord();

    // The colour Insert Custom Color opens on: the one chosen last.
    ColorValue LastCustomColor() const { return m_lastCustomColor; }

private:
    int DefaultDuration(int kind) const;
    // Whether records (in place of the record of row replaced, -1: none)
    // fit in a document the reader opens; when not, says why.
    bool Admits(const std::vector<CRealPixRecord>& records, int replaced = -1) const;
    // One record of kind above the current row, as one step.
    void Insert(const CRealPixRecord& record);
    // The row's record as the dialog left it, as one step.
    void Replace(int row, const CRealPixRecord& record);
    void EditColor(int row);
    void EditPicture(int row);
    void EditFade(int row);
    void EditWipe(int row);
    void EditAnimate(int row);

    RecordRows& m_rows;
    EditHistory& m_history;
    Profile& m_profile;
    QWidget* m_dialogParent;
    ColorValue m_lastCustomColor;
};

// Runs each insert command, and Edit Record, when its action is triggered.
void ConnectInsertCommands(const CCommandTable& table, CInsertCommands& commands);
