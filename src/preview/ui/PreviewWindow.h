#pragma once

#include "base/Result.h"

#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>

#include <memory>

class FrameRequests;
class Profile;
class PreviewClip;
class PreviewDisplay;
class QAction;
class QLabel;
class QSlider;

// The player's window: the display, play and pause, a scrub bar with the
// time, loop and full screen. Its commands are actions (objectNames
// "previewPlay", "previewPause", "previewLoop", "previewFullScreen").
class CPreviewWindow : public QWidget {
    Q_OBJECT
public:
    explicit CPreviewWindow(QWidget* parent = nullptr);
    // Remembers its place and size in the profile ("Editor"/"PreviewGeometry").
    explicit CPreviewWindow(Profile& profile, QWidget* parent = nullptr);
    ~CPreviewWindow() override;

    // Opens a script (.rp) or a document (.rps, played as the script it
    // would publish). A failure says why there is nothing to play; the
    // window then keeps what it showed.
    Result OpenScript(const QString& path);
    // Script text whose picture names are read relative to baseFolder.
    Result OpenScriptText(const QByteArray& script, const QString& baseFolder);
    // The same, for a new version of the script it shows: the window keeps
    // its time (within the new length) and keeps playing if it played.
    Result ReloadScriptText(const QByteArray& script, const QString& baseFolder);
    // Plays from the instant, from the start when it lies outside the clip.
    void PlayFrom(int milliseconds);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void CreateActions();
    void CreateLayout();
    void UpdateActions();
    void SetClip(std::unique_ptr<PreviewClip> clip);
    void Play();
    void Pause();
    void Seek(int ms);
    void Tick();
    void RequestFrame(int ms);
    void ToggleFullScreen();
    void ShowTime(int ms);
    void PlaceOnFirstShow();
    void SaveGeometry();

    PreviewDisplay* m_display = nullptr;
    QSlider* m_scrub = nullptr;
    QLabel* m_time = nullptr;
    QAction* m_play = nullptr;
    QAction* m_pause = nullptr;
    QAction* m_loop = nullptr;
    QAction* m_fullScreen = nullptr;
    QAction* m_close = nullptr;
    Profile* m_profile = nullptr;
    bool m_placed = false; // placed once, on the first show

    FrameRequests* m_frames = nullptr;
    int m_duration = 0;
    int m_position = 0;
    bool m_playing = false;
    QTimer m_ticker;
    QElapsedTimer m_clock;
    int m_playStart = 0; // the position when the clock started
};
