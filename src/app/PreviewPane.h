#pragma once

#include <QByteArray>
#include <QDockWidget>
#include <QElapsedTimer>
#include <QTimer>

#include <memory>

class CSlidewrightDoc;
class FrameRequests;
class PreviewDisplay;
class Profile;
class QAction;
class QImage;
class RowChangeWatcher;

// A dock beside the list that shows the presentation at the selected
// record's start, drawn by the player on a thread of its own: after every
// edit, undo or change of selection it draws again, the newest request
// replacing one still waiting. Its play button ("previewPanePlay", Stop while
// it plays) plays from there in the pane; a double click asks for the full
// preview.
class CPreviewPane : public QDockWidget {
    Q_OBJECT
public:
    CPreviewPane(CSlidewrightDoc& document, const Profile& profile, QWidget* parent);
    ~CPreviewPane() override;

    const PreviewDisplay& Display() const { return *m_display; }
    // Stops playing and shows the presentation at ms (a shown pane only).
    void ShowTime(int ms);

signals:
    void previewRequested();
    // The pane asked for the frame at ms: where a playhead stands.
    void timeShown(int ms);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void ScheduleUpdate();
    void Update();
    bool LoadScript();
    void SetPlaying(bool playing);
    void Tick();
    void RequestFrame(int ms);

    const CSlidewrightDoc& m_document;
    const Profile& m_profile;
    std::unique_ptr<RowChangeWatcher> m_rowsWatcher;
    PreviewDisplay* m_display = nullptr;
    QAction* m_play = nullptr;
    FrameRequests* m_frames = nullptr;
    QByteArray m_script; // the script the worker draws
    int m_duration = 0;
    bool m_updateScheduled = false;
    int m_playStart = 0;
    QElapsedTimer m_clock;
    QTimer m_ticker;
};
