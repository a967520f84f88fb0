#include "app/WebPageCommand.h"

#include "base/EditorSettings.h"
#include "base/UserPrompt.h"
#include "base/ui/CoreText.h"
#include "base/ui/DesktopLauncher.h"
#include "base/ui/UiHooks.h"
#include "editor/CommandTable.h"
#include "model/SlidewrightDoc.h"
#include "script/ScriptSettings.h"
#include "web/WebPublisher.h"

#include <QAction>
#include <QDir>
#include <QEventLoop>
#include <QFileDialog>
#include <QFutureWatcher>
#include <QProgressDialog>
#include <QPromise>
#include <QThreadPool>

#include <memory>

WebPageCommand::WebPageCommand(const CSlidewrightDoc& document, Profile& profile, UserPrompt& prompt, QWidget* window)
    : m_document(document), m_profile(profile), m_prompt(prompt), m_window(window)
{
}

void WebPageCommand::Run()
{
    if (m_firstStep && !m_firstStep())
        return;
    const QString folder = ChooseFolder();
    if (folder.isEmpty())
        return;
    SaveSetting(m_profile, kEditorKeys, &EditorSettings::webFolder, ToCoreText(folder));
    const Outcome outcome = Publish(folder);
    if (!outcome.failure.isEmpty()) {
        m_prompt.ShowError("Sorry, couldn't write the web page into\n'" + ToCoreText(folder) + "':\n\n" +
                           ToCoreText(outcome.failure));
        return;
    }
    if (!outcome.refused.isEmpty())
        m_prompt.ShowError("The web page in\n'" + ToCoreText(folder) + "'\nleaves these files out:\n\n" +
                           ToCoreText(outcome.refused));
    OfferToOpen(folder);
}

QString WebPageCommand::ChooseFolder()
{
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
    return dialog.selectedFiles().value(0);
}

WebPageCommand::Outcome WebPageCommand::Publish(const QString& folder)
{
    // The progress dialog is modal to the window, so the rows the worker
    // reads cannot change while it writes.
    QProgressDialog progress(QStringLiteral("Writing the web page..."), QString(), 0, 0, m_window);
    progress.setWindowTitle(QStringLiteral("Web Page"));
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(0);
    progress.show();

    auto promise = std::make_shared<QPromise<Outcome>>();
    QFutureWatcher<Outcome> watcher;
    QEventLoop loop;
    connect(&watcher, &QFutureWatcherBase::finished, &loop, &QEventLoop::quit);
    watcher.setFuture(promise->future());
    promise->start();
    const CSlidewrightDoc& document = m_document;
    const ScriptSettings settings = LoadScriptSettings(m_profile);
    const std::string target = ToCoreText(folder);
    QThreadPool::globalInstance()->start([promise, &document, settings, target] {
        WebPublisher publisher(document, settings);
        const Result written = publisher.Publish(target);
        Outcome outcome{written ? QString() : FromCoreText(written.GetMessage()), QString()};
        for (const std::string& refused : publisher.GetRefused())
            outcome.refused += (outcome.refused.isEmpty() ? "" : "\n") + FromCoreText(refused);
        promise->addResult(outcome);
        promise->finish();
    });
    if (!watcher.isFinished())
        loop.exec();
    progress.close();
    return watcher.result();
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
