#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>

class CCommandTable;
class CSlidewrightDoc;
class FileLauncher;
class Job;
class Profile;
class QProgressDialog;
class UserPrompt;
class QWidget;

// Tools > Publish > Web Page: asks for a folder (remembered in the profile
// as "WebFolder"), writes the web page there as `publish --web` does, as a
// job on a snapshot of the document, behind a progress dialog, and then
// offers to open the page in the desktop's browser.
class WebPageCommand : public QObject {
    Q_OBJECT

public:
    WebPageCommand(const CSlidewrightDoc& document, Profile& profile, UserPrompt& prompt, QWidget* window);

    // Returns once the page is being written; pageFinished follows.
    void Run();
    bool IsRunning() const { return m_job != nullptr; }
    // Asked before anything else; false ends the command (the player
    // attributes asked for first while the bitrate is unset).
    void SetFirstStep(std::function<bool()> firstStep) { m_firstStep = std::move(firstStep); }
    // Where the page is opened; null is the desktop's program for .html files.
    void SetLauncher(FileLauncher* launcher) { m_launcher = launcher; }

signals:
    // After the run ended and its messages were shown.
    void pageFinished();

private:
    // The folder chosen, or empty on Cancel.
    QString ChooseFolder();
    // What a run ended with: what failed (empty when the page was written)
    // and the files left out as no pictures, one a line.
    struct Outcome {
        QString failure;
        QString refused;
    };
    // Starts writing the page into folder off the window's thread.
    void Publish(const QString& folder);
    void CloseProgress();
    void Finish(const QString& folder, const Outcome& outcome);
    void OfferToOpen(const QString& folder);

    const CSlidewrightDoc& m_document;
    Profile& m_profile;
    UserPrompt& m_prompt;
    QWidget* m_window;
    FileLauncher* m_launcher = nullptr;
    std::function<bool()> m_firstStep;
    std::shared_ptr<Job> m_job;
    QPointer<QProgressDialog> m_progress;
};

void ConnectWebPageCommand(const CCommandTable& table, WebPageCommand& command);
