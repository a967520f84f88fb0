#pragma once

#include "base/Result.h"

#include <QByteArray>
#include <QObject>
#include <QPointer>

#include <memory>

class CCommandTable;
class CPreviewWindow;
class CSlidewrightDoc;
class FileLauncher;
class Profile;
class QWidget;
class RowChangeWatcher;

// View Picture, View Script, Preview and Play: each opens a file with the
// desktop's program for it (through FileLauncher) or shows it in our player. Preview plays the rows as they are in our
// own player, from the current record's start; Play opens the last
// publication's metafile with the desktop's player for .ram files, or,
// where there is none, shows it in our own. View Script opens a copy of the
// last local script, "realpix.xml" in the temporary folder, with the
// desktop's XML viewer, and shows the script in our player where the
// desktop has no program for XML. While
// the window plays the rows, it follows every change of them.
class PlaybackCommands : public QObject {
    Q_OBJECT

public:
    PlaybackCommands(CSlidewrightDoc& document, Profile& profile, QWidget* window);
    ~PlaybackCommands() override;

    void ViewPicture();
    void ViewScript();
    void Preview();
    void Play();
    // The preview window once Preview or Play showed it, else nullptr.
    CPreviewWindow* PreviewWindow() const;
    // Files open through launcher (a test's) instead of the desktop's.
    void SetLauncher(FileLauncher* launcher) { m_launcher = launcher; }

private:
    // The one preview window, made on first use and shown in front.
    CPreviewWindow& ShowPreviewWindow();
    void ShowError(const Result& error);
    // The test's launcher, else desktop.
    FileLauncher& Launcher(FileLauncher& desktop) const;
    void ScheduleFollow();
    void FollowRows();

    const CSlidewrightDoc& m_document;
    Profile& m_profile;
    QWidget* m_window;
    QPointer<CPreviewWindow> m_preview;
    FileLauncher* m_launcher = nullptr;
    std::unique_ptr<RowChangeWatcher> m_rowsWatcher;
    bool m_followsRows = false; // the window shows the rows, not a file
    bool m_followScheduled = false;
    QByteArray m_shownScript; // what the window shows of the rows
};

void ConnectPlaybackCommands(const CCommandTable& table, PlaybackCommands& commands);
