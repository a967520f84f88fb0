/*
 * Hands files to a launcher or shows a script in the one preview window. That window deletes
 * itself on close, which turns the QPointer m_preview null, and the next command that needs it
 * makes a new one. m_followsRows tells whether the window shows the rows or a script file: it is
 * cleared before a script is opened and set only once the rows' script has opened. While it is
 * set, a row change passes through ScheduleFollow to FollowRows, which reloads the window.
 */
#include "app/PlaybackCommands.h"

#include "app/CurrentScript.h"
#include "base/ui/CoreText.h"
#include "base/ui/DesktopLauncher.h"
#include "base/ui/MessageBoxPrompt.h"
#include "base/ui/UiHooks.h"
#include "editor/CommandTable.h"
#include "editor/RowChangeWatcher.h"
#include "model/SlidewrightDoc.h"
#include "preview/ui/PreviewWindow.h"
#include "script/Metafile.h"
#include "script/Playback.h"

#include <QAction>
#include <QTimer>

#include <algorithm>

PlaybackCommands::PlaybackCommands(CSlidewrightDoc& document, Profile& profile, QWidget* window)
    : m_document(document), m_profile(profile), m_window(window),
      m_rowsWatcher(std::make_unique<RowChangeWatcher>(document.GetRows(), [this] { ScheduleFollow(); }))
{
}

// A window the user closed has left m_preview null, and deleting null does nothing.
PlaybackCommands::~PlaybackCommands()
{
    // It shows this document: it goes before the document does.
    delete m_preview;
}

CPreviewWindow* PlaybackCommands::PreviewWindow() const
{
    return m_preview;
}

// The result may refer to the caller's own local launcher, so it must not be kept beyond that
// command.
FileLauncher& PlaybackCommands::Launcher(FileLauncher& desktop) const
{
    return m_launcher != nullptr ? *m_launcher : desktop;
}

void PlaybackCommands::ViewPicture()
{
    CDesktopLauncher desktop;
    ::ViewPicture(m_document.GetRows(), Launcher(desktop));
}

void PlaybackCommands::ViewScript()
{
    const std::string script = m_document.GetPublishedScript();
    if (!CanViewScript(script))
        return;
    CDesktopLauncher desktop;
    FileLauncher& launcher = Launcher(desktop);
    // What opens is the XML copy, so the question is about XML files.
    const std::string copy = GetViewedScriptCopy();
    // The launch is tried only with a copy to open and a program for it; if either is lacking or
    // the launch fails, our player takes over below.
    if (!copy.empty() && launcher.HasAssociatedProgram(copy) && ::ViewScript(script, launcher))
        return;
    // Nothing on the desktop opens XML: our own player shows the script.
    CPreviewWindow& preview = ShowPreviewWindow();
    // Cleared before the open, so that a row change from now on cannot put the rows' script in
    // place of the file's.
    m_followsRows = false;
    if (Result opened = preview.OpenScript(FromCoreText(script)); !opened) {
        // Closing disposes of the window too (WA_DeleteOnClose), so preview is not used after this
        // and the message belongs to m_window.
        preview.close();
        ShowError(opened);
        return;
    }
    preview.PlayFrom(0);
}

CPreviewWindow& PlaybackCommands::ShowPreviewWindow()
{
    if (!m_preview) {
        m_preview = new CPreviewWindow(m_profile, m_window);
        // Makes it a window of its own although it has a parent.
        m_preview->setWindowFlag(Qt::Window);
        m_preview->setAttribute(Qt::WA_DeleteOnClose);
    }
    // Set on every call, since the title can have changed while the window stayed open.
    m_preview->setWindowTitle(QStringLiteral("Preview - ") + FromCoreText(m_document.GetTitle()));
    m_preview->show();
    m_preview->raise();
    return *m_preview;
}

void PlaybackCommands::ShowError(const Result& error)
{
    CMessageBoxPrompt(m_window).Show(
        QMessageBox::Critical,
        QStringLiteral("The presentation cannot be previewed.\n\n%1").arg(FromCoreText(error.GetMessage())),
        QMessageBox::Ok);
}

void PlaybackCommands::Preview()
{
    const QByteArray script = CurrentScript(m_document, m_profile);
    CPreviewWindow& preview = ShowPreviewWindow();
    m_followsRows = false;
    if (Result opened = preview.OpenScriptText(script, ScriptFolder(m_document)); !opened) {
        preview.close();
        ShowError(opened);
        return;
    }
    // Set only after a successful open, together with the script that FollowRows compares against.
    m_followsRows = true;
    m_shownScript = script;
    const RecordRows& rows = m_document.GetRows();
    // A negative current row counts as row 0, so playing then starts at the first record.
    preview.PlayFrom(rows.GetStartTime(std::max(rows.GetCurrentRow(), 0)));
}

void PlaybackCommands::Play()
{
    const std::string metafile = GetMetafilePath(m_document.GetPublishedScript(), m_document.GetPathName());
    if (!CanPlay(metafile))
        return;
    CDesktopLauncher desktop;
    FileLauncher& launcher = Launcher(desktop);
    if (launcher.HasAssociatedProgram(metafile) && ::Play(metafile, launcher))
        return;
    const QString script = FromCoreText(GetOwnPlayerScript(metafile));
    // With no script for our player to open, the rows are played instead, and Preview sets
    // m_followsRows for itself.
    if (script.isEmpty())
        return Preview();
    CPreviewWindow& preview = ShowPreviewWindow();
    m_followsRows = false;
    if (Result opened = preview.OpenScript(script); !opened) {
        preview.close();
        ShowError(opened);
        return;
    }
    preview.PlayFrom(0);
}

// Many changes in one turn of the event loop (a paste, Delete All) give
// one update, once they are all done.
void PlaybackCommands::ScheduleFollow()
{
    // One waiting update covers later changes too, because FollowRows reads the rows only when it
    // runs.
    if (m_followScheduled || !m_preview || !m_followsRows)
        return;
    m_followScheduled = true;
    QTimer::singleShot(0, this, &PlaybackCommands::FollowRows);
}

// The window playing the rows shows them as they are now, at the time it
// showed and still playing if it played. Rows that make no script (none
// left) leave it showing what it showed.
void PlaybackCommands::FollowRows()
{
    // Cleared first, so a change made from here on can schedule the next update.
    m_followScheduled = false;
    // Tested again: since the change, the window can have been closed or given a script file.
    if (!m_preview || !m_followsRows)
        return;
    const QByteArray script = CurrentScript(m_document, m_profile);
    // An edit that leaves the script the same does not disturb the playing.
    if (script == m_shownScript)
        return;
    // After a failed reload m_shownScript keeps the script still on show. Deleting all records and
    // undoing it then ends at the comparison above, with nothing to reload.
    if (m_preview->ReloadScriptText(script, ScriptFolder(m_document)))
        m_shownScript = script;
    m_preview->setWindowTitle(QStringLiteral("Preview - ") + FromCoreText(m_document.GetTitle()));
}

void ConnectPlaybackCommands(const CCommandTable& table, PlaybackCommands& commands)
{
    const std::pair<int, void (PlaybackCommands::*)()> handlers[] = {
        {Command::ViewPicture, &PlaybackCommands::ViewPicture},
        {Command::ViewScript, &PlaybackCommands::ViewScript},
        {Command::ViewPreview, &PlaybackCommands::Preview},
        {Command::Play, &PlaybackCommands::Play},
    };
    for (const auto& [id, handler] : handlers)
        QObject::connect(table.Action(id), &QAction::triggered, &commands, handler);
}
