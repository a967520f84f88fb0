#pragma once

#include "script/SecretText.h"

#include <QObject>

#include <functional>

class CCommandTable;
class CSlidewrightDoc;
class EditHistory;
class Profile;
class RemotePublishDialog;
class QWidget;

// Publish Remotely: prepares the script and the pictures, runs the dialog
// (whose transfers go on a worker thread) and afterwards saves the local
// script, writes the new stamps into the rows as one step of the history
// and the metafile. The password the application remembers lives here, in
// memory only.
class RemoteCommands : public QObject {
    Q_OBJECT

public:
    RemoteCommands(CSlidewrightDoc& document, EditHistory& history, Profile& profile, QWidget* window);
    ~RemoteCommands() override;

    void PublishRemotely();
    // Asked before anything else; false ends the command (the player
    // attributes asked for first while the bitrate is unset).
    void SetFirstStep(std::function<bool()> firstStep) { m_firstStep = std::move(firstStep); }
    // The window is closing: a run going on is stopped after the user agreed.
    // False when the user wants it to go on.
    bool StopBeforeClose();
    // The open dialog, else nullptr.
    RemotePublishDialog* Dialog() const { return m_dialog; }
    const SecretText& RememberedPassword() const { return m_rememberedPassword; }

private:
    CSlidewrightDoc& m_document;
    EditHistory& m_history;
    Profile& m_profile;
    QWidget* m_window;
    SecretText m_rememberedPassword;
    RemotePublishDialog* m_dialog = nullptr; // while the command runs
    std::function<bool()> m_firstStep;
};

void ConnectRemoteCommands(const CCommandTable& table, RemoteCommands& commands);
