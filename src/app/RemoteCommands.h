#pragma once

#include "publish/RememberedPasswords.h"

#include <QObject>

#include <functional>

class CCommandTable;
class CSlidewrightDoc;
class EditHistory;
class FileLauncher;
class Profile;
class RemotePublishDialog;
class QWidget;

// Publish Remotely: prepares the script and the pictures, runs the dialog
// (whose transfers are jobs) and afterwards saves the local
// script, writes the new stamps into the rows as one step of the history
// and the metafile, and says where the page is, with a button that opens
// it. The passwords the application remembers live here, in memory only.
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
    const RememberedPasswords& Passwords() const { return m_passwords; }
    // Where the published page is opened; null is the desktop's browser.
    void SetLauncher(FileLauncher* launcher) { m_launcher = launcher; }

private:
    CSlidewrightDoc& m_document;
    EditHistory& m_history;
    Profile& m_profile;
    QWidget* m_window;
    RememberedPasswords m_passwords;
    FileLauncher* m_launcher = nullptr;
    RemotePublishDialog* m_dialog = nullptr; // while the command runs
    std::function<bool()> m_firstStep;

    void OfferToOpen(const std::string& address);
};

void ConnectRemoteCommands(const CCommandTable& table, RemoteCommands& commands);
