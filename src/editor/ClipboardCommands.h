#pragma once

#include "model/RealPixRecord.h"

#include <QObject>

#include <vector>

class CCommandTable;
class EditHistory;
class Profile;
class QClipboard;
class QMimeData;
class RecordRows;
class RowSelection;
class UserPrompt;

// Cut, Copy and Paste on the selected records. The clipboard carries them in
// list order under the editors' own type, and as text (the list's columns);
// Paste puts every record it carries above the current row, and also takes colour text ("Navy",
// "rgb(0,0,128)", "#000080") as a colour record and a file list (from a file
// manager) as its JPEG, GIF and PNG pictures. Cut and each Paste are one
// step of the history; whatever Paste inserts goes above the current row.
class ClipboardCommands : public QObject {
    Q_OBJECT

public:
    ClipboardCommands(RecordRows& rows, EditHistory& history, const RowSelection& selection, const Profile& profile,
                      UserPrompt& prompt, QObject* parent = nullptr);

    // Whether the clipboard holds something Paste takes: a record, colour
    // text or a file list with a picture. Worked out when the clipboard
    // changes, since a file list means opening its files.
    bool CanPaste() const { return m_canPaste; }
    // The same answer for any data.
    static bool CanPasteData(const QMimeData* data);

    void Copy();
    void Cut();
    void Paste();

signals:
    // CanPaste may have changed.
    void clipboardChanged();

private:
    void OnClipboardChanged();
    // The records Paste inserts from data; empty for none (a record that
    // does not read was reported).
    std::vector<CRealPixRecord> PastedRecords(const QMimeData* data);

    RecordRows& m_rows;
    EditHistory& m_history;
    const RowSelection& m_selection;
    const Profile& m_profile;
    UserPrompt& m_prompt;
    QClipboard* m_clipboard;
    bool m_canPaste = false;
};

// Runs each of them when its action is triggered.
void ConnectClipboardCommands(const CCommandTable& table, ClipboardCommands& commands);
