#pragma once

#include <QObject>
#include <QPointer>
#include <QProgressDialog>
#include <QSize>
#include <QString>

#include <memory>

class CCommandTable;
class CSlidewrightDoc;
class Job;
class Profile;

class QWidget;
class UserPrompt;

// File > Export > Video: the presentation as the rows hold it now, drawn
// frame by frame and fed to ffmpeg, into an .mp4, .webm or .gif file the
// user chooses (the file picker's "VideoFile" memory), at the frame rate
// of the options step (10 a second at first, then the last one chosen) and
// its frame size (the display's own shape within 1920 x 1080 at first). The
// frames are drawn on a thread of Qt's pool while a progress dialog counts
// them (a job of the runner); Cancel or a failure leaves an earlier file as
// it was.
class VideoCommands : public QObject {
    Q_OBJECT

public:
    static constexpr int kDefaultFramesPerSecond = 10;

    VideoCommands(const CSlidewrightDoc& document, UserPrompt& prompt, Profile& profile, QWidget* window);
    // A running export is cancelled and waited for.
    ~VideoCommands() override;

    // Returns once the export has started; exportFinished follows.
    void ExportVideo();
    bool IsExporting() const { return m_job != nullptr; }
    // The progress dialog of the running export, else nullptr.
    QProgressDialog* ProgressDialog() const { return m_progress; }

signals:
    // After the export ended, the dialog closed and any failure was shown.
    void exportFinished(bool written);

private:
    struct Run;

    QString ChooseVideoFile();
    // The options step for a display of this size: false on Cancel.
    bool ChooseOptions(QSize display, int& fps, QSize& frameSize);
    void Start(std::shared_ptr<Run> run);
    void ShowProgress(qint64 done, qint64 total);
    void CloseProgress();
    void Finish(int result, const QString& error);

    const CSlidewrightDoc& m_document;
    UserPrompt& m_prompt;
    Profile& m_profile;
    QWidget* m_window;
    std::shared_ptr<Run> m_run;
    std::shared_ptr<Job> m_job;
    QPointer<QProgressDialog> m_progress;
};

void ConnectVideoCommands(const CCommandTable& table, VideoCommands& commands);
