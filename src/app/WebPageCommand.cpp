/*
 * Takes one publishing run from the menu to the browser: Run settles the folder, Publish puts up
 * the progress dialog and starts the job, and Finish reports the outcome and leads on to
 * OfferToOpen. m_job marks a run in progress; either ending, Finish or the job's failed callback,
 * clears it and emits pageFinished. The job works from a snapshot and copied values, so it reads
 * neither the live document nor the profile.
 */
#include "app/WebPageCommand.h"

#include "base/EditorSettings.h"
#include "base/UserPrompt.h"
#include "base/ui/CoreText.h"
#include "base/ui/DesktopLauncher.h"
#include "base/ui/JobRunner.h"
#include "base/ui/UiHooks.h"
#include "editor/CommandTable.h"
#include "model/SlidewrightDoc.h"
#include "script/DocumentSnapshot.h"
#include "script/ScriptSettings.h"
#include "web/WebPublisher.h"

#include <QAction>
#include <QDir>
#include <QFileDialog>
#include <QProgressDialog>
#include <QScopeGuard>

#include <memory>

WebPageCommand::WebPageCommand(const CSlidewrightDoc& document, Profile& profile, UserPrompt& prompt, QWidget* window)
    : m_document(document), m_profile(profile), m_prompt(prompt), m_window(window)
{
}

void WebPageCommand::Run()
{
    // A second trigger during a run is dropped, because m_job and m_progress have room for one
    // run.
    if (m_job)
        return;
    // An unset first step lets the command go on; calling an empty std::function would throw.
    if (m_firstStep && !m_firstStep())
        return;
    const QString folder = ChooseFolder();
    if (folder.isEmpty())
        return;
    // Saved before the job starts, so the folder is remembered even when the writing then fails.
    SaveSetting(m_profile, kEditorKeys, &EditorSettings::webFolder, ToCoreText(folder));
    Publish(folder);
}

void WebPageCommand::Finish(const QString& folder, const Outcome& outcome)
{
    // Cleared before the signal goes out, so a slot of pageFinished can start the next run without
    // being turned away by Run.
    m_job = nullptr;
    // The guard emits on both ways out, the early return after a failure included, and after the
    // prompts have been answered.
    const auto finished = qScopeGuard([this] { emit pageFinished(); });
    if (!outcome.failure.isEmpty()) {
        m_prompt.ShowError("Sorry, couldn't write the web page into\n'" + ToCoreText(folder) + "':\n\n" +
                           ToCoreText(outcome.failure));
        return;
    }
    // Refused files are no failure: the page was written, so the offer to open it still follows.
    if (!outcome.refused.isEmpty())
        m_prompt.ShowError("The web page in\n'" + ToCoreText(folder) + "'\nleaves these files out:\n\n" +
                           ToCoreText(outcome.refused));
    OfferToOpen(folder);
}

QString WebPageCommand::ChooseFolder()
{
    // An answer held by UiHooks takes the place of the dialog; an empty one ends Run just as
    // Cancel does.
    if (const std::optional<QString> answer = UiHooks::TakeFileAnswer())
        return *answer;
    QFileDialog dialog(m_window, QStringLiteral("Web Page Folder"));
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    const QString remembered = FromCoreText(LoadSetting(m_profile, kEditorKeys, &EditorSettings::webFolder));
    if (!remembered.isEmpty())
        dialog.setDirectory(remembered);
    if (UiHooks::ExecDialog(dialog) != QDialog::Accepted)
        return QString();
    // value(0) gives an empty string for an empty list, where indexing would be out of range.
    return dialog.selectedFiles().value(0);
}

void WebPageCommand::Publish(const QString& folder)
{
    // The range 0 to 0 shows a busy bar without a percentage, and the null label leaves out the
    // cancel button.
    auto* progress = new QProgressDialog(QStringLiteral("Writing the web page..."), QString(), 0, 0, m_window);
    progress->setWindowTitle(QStringLiteral("Web Page"));
    progress->setWindowModality(Qt::WindowModal);
    progress->setMinimumDuration(0);
    m_progress = progress;
    progress->show();

    // The job writes what the document holds now; the document may change
    // while it runs.
    auto snapshot = std::make_shared<const DocumentSnapshot>(TakeDocumentSnapshot(m_document));
    const ScriptSettings settings = LoadScriptSettings(m_profile);
    const std::string target = ToCoreText(folder);
    JobOptions options;
    options.name = "Writing the web page";
    options.prompt = &m_prompt;
    options.ended = [this] { CloseProgress(); };
    // An error is shown through the prompt, and the run is over.
    options.failed = [this](const std::string& text) {
        m_job = nullptr;
        m_prompt.ShowError(text);
        emit pageFinished();
    };
    m_job = RunJob(
        this,
        [snapshot, settings, target](const CancelFlag&) {
            WebPublisher publisher(snapshot->rows, snapshot->document, settings);
            const Result written = publisher.Publish(target);
            Outcome outcome{written ? QString() : FromCoreText(written.GetMessage()), QString()};
            // One name a line, with the break put before every name but the first: "a.txt" and
            // "b.txt" become "a.txt\nb.txt".
            for (const std::string& refused : publisher.GetRefused())
                outcome.refused += (outcome.refused.isEmpty() ? "" : "\n") + FromCoreText(refused);
            return outcome;
        },
        [this, folder](const Outcome& outcome) { Finish(folder, outcome); }, std::move(options));
}

void WebPageCommand::CloseProgress()
{
    // The member is emptied first, so a second call finds nothing to close; deleteLater keeps the
    // dialog alive until control is back in the event loop.
    if (QProgressDialog* dialog = m_progress) {
        m_progress = nullptr;
        dialog->hide();
        dialog->deleteLater();
    }
}

void WebPageCommand::OfferToOpen(const QString& folder)
{
    const std::string page = ToCoreText(QDir(folder).filePath(QStringLiteral("index.html")));
    if (!m_prompt.AskYesNo("The web page is in\n'" + ToCoreText(folder) +
                           "'.\n\nDo you want to open it in your browser?"))
        return;
    CDesktopLauncher desktop;
    FileLauncher& launcher = m_launcher ? *m_launcher : desktop;
    launcher.OpenWithAssociatedProgram(page);
}

void ConnectWebPageCommand(const CCommandTable& table, WebPageCommand& command)
{
    QObject::connect(table.Action(Command::PublishWeb), &QAction::triggered, &command, &WebPageCommand::Run);
}
