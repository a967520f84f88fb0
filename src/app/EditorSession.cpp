/*
 * Owns an open document together with its history, file watch, recovery copy and command families,
 * and passes calls from the window on to them. The constructor makes what exists without a view;
 * CreateCommands makes the families and then connects their signals, so it must run before the
 * calls that go through a family. A family's change reaches the window through the session's own
 * changed and documentChanged signals.
 */
#include "app/EditorSession.h"

#include "app/ConvertCommand.h"
#include "app/DocumentPropertiesCommand.h"
#include "app/FileCommands.h"
#include "app/OutsideChanges.h"
#include "app/PlaybackCommands.h"
#include "app/PrintCommands.h"
#include "app/PublishCommands.h"
#include "app/RecoveryCopies.h"
#include "app/RemoteCommands.h"
#include "app/SettingsCommands.h"
#include "app/VideoCommands.h"
#include "app/WebPageCommand.h"
#include "base/ui/CoreText.h"
#include "base/ui/DialogWait.h"
#include "editor/ClipboardCommands.h"
#include "editor/EditCommands.h"
#include "editor/EditHistory.h"
#include "editor/FileDrops.h"
#include "editor/InsertCommands.h"
#include "editor/RowSelection.h"
#include "editor/SelectionCommands.h"
#include "editor/SlidewrightView.h"
#include "editor/edits/MoveRecordsEdit.h"
#include "model/RecordLimits.h"

#include <QDialog>
#include <QTimer>
#include <QWidget>

EditorSession::EditorSession(Profile& profile, QWidget& window)
    : m_profile(profile), m_window(window), m_prompt(&window), m_document(m_prompt), m_recent(profile),
      m_history(std::make_unique<EditHistory>(profile, &m_document)),
      m_outside(std::make_unique<OutsideChanges>(m_document, window)),
      m_recovery(std::make_unique<RecoveryCopies>(m_document, *m_history, profile, m_prompt))
{
    connect(m_history.get(), &EditHistory::changed, this, &EditorSession::changed);
    // The stamp is fetched when the recovery copy asks for it, not now. m_recovery is declared
    // after m_outside and so destroyed before it, which keeps the captured m_outside valid for as
    // long as the function is held.
    m_recovery->SetKnownStamp([this] { return m_outside->KnownStamp(); });
}

// Defined here, where the families' headers are included, because unique_ptr needs complete types
// to delete them and the header only declares them.
EditorSession::~EditorSession() = default;

// The order matters where one family is given another: the selection is fetched before the
// commands that take it, and m_settings is made before m_publish, which holds on to the settings
// commands. ConnectFamilies comes last because it dereferences the families made above.
void EditorSession::CreateCommands(const CCommandTable& table, CSlidewrightView& view)
{
    RecordRows& rows = m_document.GetRows();
    QWidget* window = &m_window;
    m_selection = &view.Selection();
    m_edit = std::make_unique<EditCommands>(rows, *m_history, table, *m_selection);
    m_drops = std::make_unique<FileDrops>(rows, *m_history, m_profile);
    m_clipboard = std::make_unique<ClipboardCommands>(rows, *m_history, *m_selection, m_profile, m_prompt);
    m_insert = std::make_unique<CInsertCommands>(rows, *m_history, m_profile, window);
    m_selected = std::make_unique<SelectionCommands>(rows, *m_history, *m_selection, m_profile, window);
    m_file = std::make_unique<FileCommands>(m_document, *m_history, m_recent, m_profile, window);
    m_playback = std::make_unique<PlaybackCommands>(m_document, m_profile, window);
    m_settings = std::make_unique<SettingsCommands>(m_document, *m_history, m_profile, window);
    m_publish = std::make_unique<PublishCommands>(m_document, *m_history, *m_settings, m_prompt, m_profile, window);
    m_print = std::make_unique<PrintCommands>(m_document, view, window);
    m_properties = std::make_unique<DocumentPropertiesCommand>(m_document, *m_history, window);
    m_remote = std::make_unique<RemoteCommands>(m_document, *m_history, m_profile, window);
    m_convert = std::make_unique<ConvertCommand>(m_profile, window);
    m_video = std::make_unique<VideoCommands>(m_document, m_prompt, m_profile, window);
    m_webPage = std::make_unique<WebPageCommand>(m_document, m_profile, m_prompt, window);
    ConnectFamilies();
}

// How the families hear of one another, and what the window hears of them.
void EditorSession::ConnectFamilies()
{
    connect(m_clipboard.get(), &ClipboardCommands::clipboardChanged, this, &EditorSession::changed);
    connect(m_settings.get(), &SettingsCommands::documentChanged, this, &EditorSession::documentChanged);
    connect(m_publish.get(), &PublishCommands::documentChanged, this, &EditorSession::documentChanged);
    // Slots run in the order they are connected, so printing hears of another document before the
    // session's documentChanged tells the window, and the file watch hears last.
    connect(m_file.get(), &FileCommands::documentChanged, m_print.get(), &PrintCommands::OnDocumentChanged);
    // Publishing asks for the player attributes first while the bitrate is
    // unset ("Editor"/"PlayDim"); their Cancel ends it.
    const auto playerFirst = [this] {
        // The player dialog opens only when NeedsPlayerFirst says so; otherwise the step succeeds
        // without a question. Any result but Accepted returns false.
        return !m_settings->NeedsPlayerFirst() || m_settings->Player() == QDialog::Accepted;
    };
    m_remote->SetFirstStep(playerFirst);
    m_webPage->SetFirstStep(playerFirst);
    connect(m_drops.get(), &FileDrops::documentDropped, this, &EditorSession::OpenDroppedDocument);
    connect(m_drops.get(), &FileDrops::dropRefused, this,
            [this](const QString& message) { m_prompt.ShowError(ToCoreText(message)); });
    connect(m_file.get(), &FileCommands::documentChanged, this, &EditorSession::documentChanged);
    ConnectRecovery();
}

void EditorSession::ConnectRecovery()
{
    m_file->SetOverwriteCheck([this](const QString& path) { return m_outside->MayOverwrite(path); });
    connect(m_outside.get(), &OutsideChanges::reloadRequested, m_file.get(), [this] { m_file->Reload(); });
    // Opened, saved or new: the file as it is now is the one the window
    // knows. A failed save leaves what it knew.
    connect(m_file.get(), &FileCommands::documentChanged, m_outside.get(), [this] {
        // Follow is skipped only while the document is modified and still has the watched path. A
        // recovered copy is modified too, but when it belongs to another path the second test
        // makes the watch follow it.
        if (!m_document.IsModified() || m_document.GetPathName() != ToCoreText(m_outside->WatchedPath()))
            m_outside->Follow();
    });
}

void EditorSession::WindowActivated()
{
    m_outside->OnWindowActivated();
}

// Needs a living m_playback, so it may be called only after CreateCommands and before
// ClosePlayback.
CPreviewWindow* EditorSession::Preview() const
{
    return m_playback->PreviewWindow();
}

EditorState EditorSession::State() const
{
    EditorState state = ReadEditorState(m_document, m_clipboard->CanPaste());
    state.recentFileCount = m_recent.Count();
    state.canUndo = m_history->CanUndo();
    state.canRedo = m_history->CanRedo();
    state.selectedRecords = static_cast<int>(m_selection->Records().size());
    return state;
}

bool EditorSession::OpenDocument(const QString& path)
{
    return m_file->OpenDocument(path);
}

void EditorSession::Drop(const QStringList& paths, int row)
{
    m_drops->Drop(paths, row);
}

// A move adds no records, so only a copy is checked against the limits, and the check takes all
// copies together: dragging rows 2 and 5 as copies tests two more records, and a refusal leaves
// the document as it was. After a successful drag of several rows, the selection is set from the
// current row with the number of sources; a drag of one row sets no selection here.
void EditorSession::DragRows(const std::vector<int>& sources, int row, bool copy)
{
    // Copies are records coming in: they must leave a document the reader opens.
    if (copy) {
        std::vector<CRealPixRecord> copies;
        for (int source : sources)
            copies.push_back(m_document.GetRows().GetRecord(source));
        if (Result fits = CheckEnteringRecords(m_document.GetRows(), copies); !fits) {
            m_prompt.ShowError("Nothing was copied: " + fits.GetMessage());
            return;
        }
    }
    if (PushRowDrag(m_document.GetRows(), *m_history, sources, row, copy) && sources.size() > 1)
        m_selection->Select(m_document.GetRows().GetCurrentRow(), static_cast<int>(sources.size()));
}

void EditorSession::AfterDialogs(std::function<void()> step)
{
    DialogWait::Run(&m_window, std::move(step));
}

// The publication is stopped before the save question, and if the user keeps it running the
// question is not asked. A Cancel at the save question therefore comes when the publication is
// already stopped. The recovery copy is removed only after both have agreed, since until then it
// may be the only copy of the unsaved changes.
bool EditorSession::MayClose()
{
    if (!m_remote->StopBeforeClose() || !m_file->SaveModified())
        return false;
    // A clean end: the unsaved changes were saved or given up.
    m_recovery->RemoveCopy();
    return true;
}

// Destroys the playback commands, so neither Preview nor Playback may be called afterwards.
void EditorSession::ClosePlayback()
{
    m_playback.reset();
}

// The path is captured by value because the caller's string may be gone when the timer fires, and
// with the session as context the call is dropped if the session is destroyed first.
void EditorSession::OpenDroppedDocument(const QString& path)
{
    // Once the drop is over: the save question must not hold the drag source
    // (under X11 it waits for the drop to finish).
    QTimer::singleShot(0, this, [this, path] { OpenDocument(path); });
}
