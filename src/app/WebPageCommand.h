#pragma once

#include <QObject>

#include <QString>
#include <functional>

class CCommandTable;
class CSlidewrightDoc;
class FileLauncher;
class Profile;
class UserPrompt;
class QWidget;

// Tools > Publish > Web Page: asks for a folder (remembered in the profile
// as "WebFolder"), writes the web page there as `publish --web` does, on a
// worker thread behind a progress dialog, and then offers to open the page
// in the desktop's browser.
class WebPageCommand : public QObject {
    Q_OBJECT

public:
    WebPageCommand(const CSlidewrightDoc& document, Profile& profile, UserPrompt& prompt, QWidget* window);

    void Run();
    // Asked before anything else; false ends the command (the player
    // attributes asked for first while the bitrate is unset).
    void SetFirstStep(std::function<bool()> firstStep) { m_firstStep = std::move(firstStep); }
    // Where the page is opened; null is the desktop's program for .html files.
    void SetLauncher(FileLauncher* launcher) { m_launcher = launcher; }

private:
    // The folder chosen, or empty on Cancel.
    QString ChooseFolder();
    // What a run ended with: what failed (empty when the page was written)
    // and the files left out as no pictures, one a line.
    struct Outcome {
        QString failure;
        QString refused;
    };
    // Writes the page into folder off the window's thread.
    Outcome Publish(const QString& folder);
    void OfferToOpen(const QString& folder);

    const CSlidewrightDoc& m_document;
    Profile& m_profile;
    UserPrompt& m_prompt;
    QWidget* m_window;
    FileLauncher* m_launcher = nullptr;
    std::function<bool()> m_firstStep;
};

void ConnectWebPageCommand(const CCommandTable& table, WebPageCommand& command);
