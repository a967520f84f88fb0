#pragma once

#include <QObject>

class CCommandTable;
class CSlidewrightDoc;
class EditHistory;
class Profile;
class SettingsCommands;
class UserPrompt;
class QWidget;

// Publish Locally: asks for the player attributes first where the profile
// wants them, lets the user choose the script file (the file picker's
// "ExportFile" memory, or the folder of the last local script), then the
// core's local publisher writes the script, its backup and the metafile.
// A failure shows its message; a success says where the script is in the
// window's status bar.
class PublishCommands : public QObject {
    Q_OBJECT

public:
    PublishCommands(CSlidewrightDoc& document, EditHistory& history, SettingsCommands& settings, UserPrompt& prompt,
                    Profile& profile, QWidget* window);

    void PublishLocally();

signals:
    // The published script path may have changed: the window's state follows.
    void documentChanged();

private:
    // The script file the user chose; empty on Cancel.
    QString ChooseScriptFile();

    CSlidewrightDoc& m_document;
    EditHistory& m_history;
    SettingsCommands& m_settings;
    UserPrompt& m_prompt;
    Profile& m_profile;
    QWidget* m_window;
};

void ConnectPublishCommands(const CCommandTable& table, PublishCommands& commands);
