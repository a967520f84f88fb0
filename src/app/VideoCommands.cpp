/*
 * Exports the presentation as a video file on a worker thread. ExportVideo asks for the file,
 * builds the clip from the current script and asks for rate and size; Start then shows a progress
 * dialog and launches the job. The Run object is shared by the commands, the Cancel handler and
 * the job, so it lives as long as any of them needs it. Progress, closing and result come back
 * through callbacks, and Finish clears the state so that the next export can start.
 */
#include "app/VideoCommands.h"

#include "app/CurrentScript.h"
#include "base/CancelFlag.h"
#include "base/EditorSettings.h"
#include "base/UserPrompt.h"
#include "base/ui/CoreText.h"
#include "base/ui/JobRunner.h"
#include "base/ui/UiHooks.h"
#include "editor/CommandTable.h"
#include "model/SlidewrightDoc.h"
#include "pictures/ui/ProfileFileDialog.h"
#include "preview/PreviewClip.h"
#include "preview/VideoExport.h"
#include "preview/VideoFrames.h"
#include "preview/VideoPipe.h"
#include "preview/ui/VideoOptionsDialog.h"

#include <QAction>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QProgressDialog>

// What the job draws: the clip (made from the rows' script on the window's
// thread), where to, and the user's Cancel.
struct VideoCommands::Run {
    PreviewClip clip;
    std::string output;
    int fps = VideoCommands::kDefaultFramesPerSecond;
    QSize frameSize;
    // Sets the progress bar's range only; the export is not handed this number and reports a total
    // of its own.
    qint64 frames = 0;
    // The one member the window's thread still changes once the job has started.
    CancelFlag cancel;
};

VideoCommands::VideoCommands(const CSlidewrightDoc& document, UserPrompt& prompt, Profile& profile, QWidget* window)
    : m_document(document), m_prompt(prompt), m_profile(profile), m_window(window)
{
}

VideoCommands::~VideoCommands()
{
    // Cancel is requested before the wait, so that closing the window does not have to sit through
    // the whole export. The callbacks use this object, so the job must be over before the members
    // go.
    if (!m_job)
        return;
    // The job removes the file it was writing before it is over.
    m_run->cancel.Request();
    m_job->WaitUntilOver();
    // Deleted directly, as CloseProgress may not have run for this job; the pointer is null when
    // it has.
    delete m_progress;
}

QString VideoCommands::ChooseVideoFile()
{
    const QString name = QFileInfo(FromCoreText(m_document.GetTitle())).completeBaseName();
    CProfileFileDialog dialog(m_profile, false, QStringLiteral("mp4"), name + QStringLiteral(".mp4"),
                              tr("MP4 Videos (*.mp4);;WebM Videos (*.webm);;GIF Animations (*.gif)"), m_window);
    dialog.title = tr("Export Video");
    dialog.LoadFolderSettings(FilePurpose::kVideo);
    if (dialog.DoModal() != QDialog::Accepted)
        return {};
    dialog.SaveFolderSettings(FilePurpose::kVideo);
    return dialog.GetPathName();
}

// The size starts at the display's own shape each time: one kept from a
// presentation of another shape would stretch or box this one.
bool VideoCommands::ChooseOptions(QSize display, int& fps, QSize& frameSize)
{
    // A stored rate outside the dialog's limits is replaced by the default rate, not moved to the
    // nearest limit.
    const int stored = LoadSetting(m_profile, kEditorKeys, &EditorSettings::framesPerSecond);
    const bool usable = stored >= VideoOptionsDialog::kMinimumRate && stored <= VideoOptionsDialog::kMaximumRate;
    VideoOptionsDialog dialog(usable ? stored : EditorSettings().framesPerSecond, VideoFrames::DefaultSize(display),
                              m_window);
    if (UiHooks::ExecDialog(dialog) != QDialog::Accepted)
        return false;
    // Reached only after OK, so a cancelled dialog leaves the stored rate alone.
    SaveSetting(m_profile, kEditorKeys, &EditorSettings::framesPerSecond, dialog.FramesPerSecond());
    fps = dialog.FramesPerSecond();
    frameSize = dialog.FrameSize();
    return true;
}

void VideoCommands::ExportVideo()
{
    // One export at a time: m_job and m_run hold a single run, and m_job stays set until Finish.
    if (m_job)
        return;
    const QString path = ChooseVideoFile();
    if (path.isEmpty())
        return;
    // The format follows from the chosen path, so an unsupported ending is refused before the
    // script is built.
    if (VideoPipe::GetVideoFormat(ToCoreText(path)).empty()) {
        m_prompt.ShowError(ToCoreText(tr("A video is written as an .mp4, .webm or .gif file, not as '%1'.").arg(path)));
        return;
    }
    auto run = std::make_shared<Run>();
    run->output = ToCoreText(path);
    const QString document = FromCoreText(m_document.GetPathName());
    // The folder handed over with the script text: the document's own, or the current directory
    // while the document has no path.
    const QString folder = document.isEmpty() ? QDir::currentPath() : QFileInfo(document).absolutePath();
    if (Result opened = run->clip.OpenText(CurrentScript(m_document, m_profile), folder); !opened) {
        m_prompt.ShowError(
            ToCoreText(tr("The presentation cannot be exported.\n\n%1").arg(FromCoreText(opened.GetMessage()))));
        return;
    }
    const RealPixHead& head = run->clip.GetTimeline().head;
    if (!ChooseOptions(QSize(head.width, head.height), run->fps, run->frameSize))
        return;
    // Counted only now, because the number depends on the rate just chosen: 10 seconds need about
    // twice as many frames at 30 a second as at 15.
    run->frames = CountVideoFrames(run->clip.GetTimeline().head.duration, run->fps);
    Start(std::move(run));
}

void VideoCommands::Start(std::shared_ptr<Run> run)
{
    m_run = run;
    // QProgressDialog counts in int, so a larger number of frames is capped for the bar's range.
    auto* progress = new QProgressDialog(tr("Writing %1...").arg(QFileInfo(FromCoreText(run->output)).fileName()),
                                         tr("Cancel"), 0, int(std::min<qint64>(run->frames, INT_MAX)), m_window);
    progress->setWindowTitle(tr("Export Video"));
    progress->setWindowModality(Qt::WindowModal);
    // With these on, the dialog would reset and hide itself on reaching its maximum; it has to
    // stay until the job has ended and CloseProgress takes it down.
    progress->setAutoClose(false);
    progress->setAutoReset(false);
    // Shows the dialog at once instead of after Qt's usual delay.
    progress->setMinimumDuration(0);
    // Holds the run itself and not m_run, which Finish empties.
    connect(progress, &QProgressDialog::canceled, this, [run] { run->cancel.Request(); });
    m_progress = progress;
    progress->show();

    // Drawn on a thread of Qt's pool, where Qt scales big pictures on the
    // drawing thread itself. The user's Cancel stops the drawing, and the
    // result (Cancelled) still comes back to close the dialog.
    JobOptions options;
    options.name = "Export Video";
    options.prompt = &m_prompt;
    options.progress = [this](long long done, long long total) { ShowProgress(done, total); };
    options.ended = [this] { CloseProgress(); };
    // Finishing as Cancelled clears the state and reports no success, yet shows no message of its
    // own, so the user sees just the one box with this text.
    options.failed = [this](const std::string& text) {
        Finish(int(VideoExportResult::Cancelled), QString());
        m_prompt.ShowError(text);
    };
    m_job = RunJob(
        this,
        [run](Job& job) {
            // Runs on the worker: it uses the shared run and the job, and leaves the dialog and
            // the members to the callbacks.
            std::string failure;
            const auto result = ::ExportVideo(
                run->clip, run->output, run->fps, run->frameSize, run->cancel,
                [&job](qint64 done, qint64 total) { job.ReportProgress(done, total); }, failure);
            return std::make_pair(int(result), FromCoreText(failure));
        },
        [this](const std::pair<int, QString>& ended) { Finish(ended.first, ended.second); }, std::move(options));
}

void VideoCommands::ShowProgress(qint64 done, qint64 total)
{
    // A report that arrives after CloseProgress has no dialog to update.
    if (!m_progress)
        return;
    m_progress->setLabelText(
        tr("Writing %1: frame %2 of %3").arg(QFileInfo(FromCoreText(m_run->output)).fileName()).arg(done).arg(total));
    m_progress->setValue(int(std::min(done, total)));
}

// A window-modal progress dialog handles events in setValue: this may run
// inside it, so the dialog goes once that call has returned.
void VideoCommands::CloseProgress()
{
    // The pointer is cleared first, so a later ShowProgress returns early instead of using a
    // dialog that is waiting for its deletion.
    if (QProgressDialog* dialog = m_progress) {
        m_progress = nullptr;
        dialog->hide();
        dialog->deleteLater();
    }
}

void VideoCommands::Finish(int result, const QString& error)
{
    // Both members are emptied before any message or signal, so whoever handles exportFinished can
    // start a new export. The local pointer keeps the output path for the message below.
    const std::shared_ptr<Run> run = std::move(m_run);
    m_job = nullptr;
    const auto ended = VideoExportResult(result);
    if (ended == VideoExportResult::Failed)
        m_prompt.ShowError(
            ToCoreText(tr("The video could not be written to '%1'; any earlier file there was kept.\n\n%2")
                           .arg(FromCoreText(run->output), error)));
    // Sent for every outcome; a cancelled export gives false without an error box.
    emit exportFinished(ended == VideoExportResult::Written);
}

void ConnectVideoCommands(const CCommandTable& table, VideoCommands& commands)
{
    QObject::connect(table.Action(Command::FileExportVideo), &QAction::triggered, &commands,
                     &VideoCommands::ExportVideo);
}
