#pragma once

#include "model/PlayerSettings.h"

#include <QObject>

class CCommandTable;
class CSlidewrightDoc;
class EditHistory;
class Profile;
class QWidget;

// The Settings menu: Player (the document's player attributes, one step of
// the history), Script and Durations (the profile's output settings, which
// the script writer and the insert commands read when they run).
class SettingsCommands : public QObject {
    Q_OBJECT

public:
    SettingsCommands(CSlidewrightDoc& document, EditHistory& history, Profile& profile, QWidget* window);

    // The Player command: QDialog::Accepted or Rejected. A document without
    // a player size first takes that of its first picture; that stays even
    // when the dialog is cancelled.
    int Player();
    void Script();
    void Durations();

    // "Editor"/"PlayDim" as the window read it when it opened: publishing
    // asks for the player attributes first while the bitrate is unset.
    bool NeedsPlayerFirst() const;

signals:
    // The document changed: the window's state follows.
    void documentChanged();

private:
    // The player attributes with an unset size taken from the first picture
    // whose size can be read.
    void SetSize(PlayerSettings& player) const;

    CSlidewrightDoc& m_document;
    EditHistory& m_history;
    Profile& m_profile;
    QWidget* m_window;
    int m_playDim;
};

void ConnectSettingsCommands(const CCommandTable& table, SettingsCommands& commands);
