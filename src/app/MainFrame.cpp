/*
 * Builds the editor window around an EditorSession and keeps its actions, panes and title in step
 * with the document. Changes of the rows, the selection, the session and the docks' visibility end
 * in ScheduleStateUpdate, which queues one OnStateChanged per event-loop turn. An opening menu, a
 * key or a click runs a pending update early, so that no command acts on stale enabling. User
 * actions go from the command table to the session's command families, while files dropped or
 * handed over go to the session directly. Construction and destruction follow a fixed order,
 * because the list and the docks hold on to the document's rows.
 */
#include "app/MainFrame.h"

#include "app/AboutDialog.h"
#include "app/ConvertCommand.h"
#include "app/DocumentPropertiesCommand.h"
#include "app/EditorSession.h"
#include "app/FileCommands.h"
#include "app/FrameStatusBar.h"
#include "app/PlaybackCommands.h"
#include "app/PreviewPane.h"
#include "app/PrintCommands.h"
#include "app/PublishCommands.h"
#include "app/RemoteCommands.h"
#include "app/SettingsCommands.h"
#include "app/TimelineDock.h"
#include "app/VideoCommands.h"
#include "app/WebPageCommand.h"
#include "app/WindowLayout.h"
#include "base/ui/CoreText.h"
#include "base/ui/UiHooks.h"
#include "editor/ClipboardCommands.h"
#include "editor/CommandTable.h"
#include "editor/EditCommands.h"
#include "editor/EditHistory.h"
#include "editor/EnablingRules.h"
#include "editor/InsertCommands.h"
#include "editor/RowChangeWatcher.h"
#include "editor/SelectionCommands.h"
#include "editor/SlidewrightView.h"
#include "editor/ThumbnailSetting.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QMenuBar>
#include <QMimeData>
#include <QTimer>
#include <QToolBar>

namespace {

// Keeps the order of the URLs and skips those that are not local files. An empty result means the
// drag holds nothing the window can take.
QStringList LocalFiles(const QMimeData* data)
{
    QStringList paths;
    for (const QUrl& url : data->urls()) {
        if (url.isLocalFile())
            paths << url.toLocalFile();
    }
    return paths;
}

// Requests from the list and the preview pane pass through the action, so they obey the same
// enabling rules as the menu entry.
void TriggerIfEnabled(QAction* action)
{
    if (action->isEnabled())
        action->trigger();
}

} // namespace

void ConnectViewCommands(const CCommandTable& table, CSlidewrightView& view)
{
    QAction* edit = table.Action(Command::EditRecord);
    QObject::connect(&view, &CSlidewrightView::editRequested, edit, [edit] { TriggerIfEnabled(edit); });
    QObject::connect(table.Action(Command::EditSelectAll), &QAction::triggered, &view, &CSlidewrightView::selectAll);
}

// The session receives the window while it is still being built. m_view has no initial value, so
// View() must not be used before the list is created below.
CMainFrame::CMainFrame(Profile& profile, QWidget* parent)
    : QMainWindow(parent), m_profile(profile), m_commands(new CCommandTable(this)),
      m_session(std::make_unique<EditorSession>(profile, *this))
{
    setWindowIcon(QIcon(QStringLiteral(":/app/slidewright.svg")));
    setAcceptDrops(true);
    BuildMenus(*menuBar(), *m_commands);
    // The search is recursive, so submenus are covered too, but only those that exist now:
    // BuildMenus has to come first.
    for (QMenu* menu : menuBar()->findChildren<QMenu*>())
        connect(menu, &QMenu::aboutToShow, this, [this] {
            // This does nothing when no update is pending, hence the UpdateActions after it: the
            // menu opens with freshly computed actions even if no change was announced.
            RunScheduledUpdate();
            UpdateActions();
        });
    CreateBars();

    CSlidewrightDoc& document = m_session->Document();
    m_view = new CSlidewrightView(document.GetRows(), profile, this);
    setCentralWidget(m_view);
    // The families take the list as an argument and ConnectCommands asks the session for them, so
    // this step stands between the two.
    m_session->CreateCommands(*m_commands, *m_view);
    m_pane = new CPreviewPane(document, profile, this);
    addDockWidget(Qt::RightDockWidgetArea, m_pane);
    m_pane->hide();
    m_timeline = new CTimelineDock(document.GetRows(), *m_view, m_session->History(), this);
    addDockWidget(Qt::BottomDockWidgetArea, m_timeline);
    m_timeline->hide();
    m_timeline->FollowPreview(*m_pane);
    ConnectCommands();
    ConnectWindowCommands();

    // The row watcher does not exist yet, so it reports none of this; the OnStateChanged at the
    // end of the constructor shows the new document.
    document.OnNewDocument();
    m_session->Printing().TakeDocumentTitle();
    m_rowsWatcher = std::make_unique<RowChangeWatcher>(document.GetRows(), [this] { ScheduleStateUpdate(); });
    m_layout = std::make_unique<WindowLayout>(*this, *m_statusBar, profile);
    // Runs once the bars and both docks exist and after the docks were hidden, so whatever it sets
    // about them stands.
    m_layout->Restore();
    m_view->setFocus();
    OnStateChanged();
    // Installed on the application rather than the window, because a key or click that runs a
    // command can arrive at any widget.
    qApp->installEventFilter(this);
}

CMainFrame::~CMainFrame()
{
    qApp->removeEventFilter(this);
    // Its callback calls into this window, so it goes before anything it might report on is taken
    // apart.
    m_rowsWatcher.reset();
    // The children would go only after the members: the preview and the list
    // (whose model observes the rows) go now, while the document lives.
    m_session->ClosePlayback();
    // The timeline was given the list and follows the pane, so it goes before both. Deleting a
    // child also takes it off its parent's list, so QWidget does not delete it again.
    delete m_timeline;
    delete m_pane;
    delete m_view;
    m_session.reset();
}

void CMainFrame::ConnectCommands()
{
    EditorSession& session = *m_session;
    connect(&session, &EditorSession::changed, this, &CMainFrame::ScheduleStateUpdate);
    ConnectViewCommands(*m_commands, *m_view);
    ConnectEditCommands(*m_commands, session.Edit());
    ConnectClipboardCommands(*m_commands, session.Clipboard());
    ConnectInsertCommands(*m_commands, session.Insert());
    ConnectSelectionCommands(*m_commands, session.Selected());
    connect(m_view, &CSlidewrightView::durationEdited, &session.Selected(), &SelectionCommands::SetDurationText);
    ConnectFileCommands(*m_commands, session.File());
    ConnectPlaybackCommands(*m_commands, session.Playback());
    QAction* preview = m_commands->Action(Command::ViewPreview);
    connect(m_pane, &CPreviewPane::previewRequested, preview, [preview] { TriggerIfEnabled(preview); });
    ConnectSettingsCommands(*m_commands, session.Settings());
    ConnectPublishCommands(*m_commands, session.Publishing());
    ConnectVideoCommands(*m_commands, session.Video());
    ConnectPrintCommands(*m_commands, session.Printing());
    ConnectDocumentPropertiesCommand(*m_commands, session.Properties());
    ConnectThumbnailCommand(*m_commands->Action(Command::ViewThumbnails), *m_view, m_profile);
    ConnectRemoteCommands(*m_commands, session.Remote());
    ConnectConvertCommand(*m_commands, session.Convert());
    ConnectWebPageCommand(*m_commands, session.WebPage());
    connect(m_view, &CSlidewrightView::filesDropped, &session, &EditorSession::Drop);
    connect(m_view, &CSlidewrightView::rowsDragged, &session, &EditorSession::DragRows);
    // A new selection may enable other commands.
    connect(m_view->selectionModel(), &QItemSelectionModel::selectionChanged, this, &CMainFrame::ScheduleStateUpdate);
    // Unlike the changed signal, which is queued, this one updates the window at once.
    connect(&session, &EditorSession::documentChanged, this, &CMainFrame::OnStateChanged);
}

void CMainFrame::CreateBars()
{
    for (FrameToolbar which : {FrameToolbar::Main, FrameToolbar::Effect, FrameToolbar::Color}) {
        auto* toolbar = new QToolBar(this);
        FillToolbar(*toolbar, which, *m_commands);
        toolbar->setIconSize(QSize(16, 16));
        // The colour toolbar is long: it gets a row of its own.
        if (which == FrameToolbar::Color)
            addToolBarBreak(Qt::TopToolBarArea);
        addToolBar(Qt::TopToolBarArea, toolbar);
        // The enum value is the index: Main 0, Effect 1, Color 2. A further toolbar needs a larger
        // m_toolbars.
        m_toolbars[int(which)] = toolbar;
    }
    m_statusBar = new CFrameStatusBar(this);
    setStatusBar(m_statusBar);
}

// The window's own commands: Exit, About and the bars it shows.
void CMainFrame::ConnectWindowCommands()
{
    connect(m_commands->Action(Command::AppExit), &QAction::triggered, this, [this] { close(); });
    connect(m_commands->Action(Command::AppAbout), &QAction::triggered, this, [this] {
        CAboutDialog dialog(this);
        UiHooks::ExecDialog(dialog);
    });
    const std::pair<int, FrameToolbar> toggles[] = {{Command::ViewMainToolbar, FrameToolbar::Main},
                                                    {Command::ViewEffectToolbar, FrameToolbar::Effect},
                                                    {Command::ViewColorToolbar, FrameToolbar::Color}};
    for (const auto& [id, which] : toggles) {
        QToolBar* toolbar = m_toolbars[int(which)];
        connect(m_commands->Action(id), &QAction::triggered, this, [this, toolbar] { ToggleToolbar(*toolbar); });
    }
    connect(m_commands->Action(Command::ViewStatusBar), &QAction::triggered, this, [this] {
        // isVisibleTo tells whether the bar would show along with the window, so the answer holds
        // even while the window itself is hidden.
        m_statusBar->setVisible(!m_statusBar->isVisibleTo(this));
        UpdateActions();
    });
    connect(m_commands->Action(Command::ViewPreviewPane), &QAction::triggered, this, [this] {
        m_pane->setVisible(!m_pane->isVisibleTo(this));
        UpdateActions();
    });
    // A dock can also be closed by its own button, without the menu command; this signal then
    // brings the check mark back in line.
    connect(m_pane, &QDockWidget::visibilityChanged, this, &CMainFrame::ScheduleStateUpdate);
    connect(m_commands->Action(Command::ViewTimeline), &QAction::triggered, this, [this] {
        m_timeline->setVisible(!m_timeline->isVisibleTo(this));
        UpdateActions();
    });
    connect(m_timeline, &QDockWidget::visibilityChanged, this, &CMainFrame::ScheduleStateUpdate);
}

void CMainFrame::ToggleToolbar(QToolBar& toolbar)
{
    if (toolbar.isVisibleTo(this)) {
        toolbar.hide();
    } else {
        // Shown again, it comes back docked at the top.
        addToolBar(Qt::TopToolBarArea, &toolbar);
        toolbar.show();
    }
    UpdateActions();
}

void CMainFrame::UpdateActions()
{
    // Taken once, so every rule in the loop judges the same state.
    const EditorState state = m_session->State();
    for (const CommandInfo* info = CommandTableBegin(); info != CommandTableEnd(); ++info)
        m_commands->Action(info->id)->setEnabled(IsCommandEnabled(info->id, state));
    // setChecked emits toggled but not triggered, so setting the marks does not run the show and
    // hide handlers again.
    m_commands->Action(Command::ViewMainToolbar)->setChecked(Toolbar(FrameToolbar::Main).isVisibleTo(this));
    m_commands->Action(Command::ViewEffectToolbar)->setChecked(Toolbar(FrameToolbar::Effect).isVisibleTo(this));
    m_commands->Action(Command::ViewColorToolbar)->setChecked(Toolbar(FrameToolbar::Color).isVisibleTo(this));
    m_commands->Action(Command::ViewStatusBar)->setChecked(m_statusBar->isVisibleTo(this));
    m_commands->Action(Command::ViewPreviewPane)->setChecked(m_pane->isVisibleTo(this));
    m_commands->Action(Command::ViewTimeline)->setChecked(m_timeline->isVisibleTo(this));
}

void CMainFrame::OnStateChanged()
{
    // Cleared first, so that a change made during the update can schedule another one.
    m_updateScheduled = false;
    UpdateRecentFiles();
    UpdateActions();
    UpdatePanes();
    UpdateTitle();
}

void CMainFrame::ScheduleStateUpdate()
{
    if (m_updateScheduled)
        return;
    m_updateScheduled = true;
    // Three row changes in one turn post a single call: the first sets the flag and the other two
    // return above.
    QMetaObject::invokeMethod(this, &CMainFrame::RunScheduledUpdate, Qt::QueuedConnection);
}

void CMainFrame::RunScheduledUpdate()
{
    // If a key press already ran the update, the call still in the queue finds the flag false and
    // ends here.
    if (!m_updateScheduled)
        return;
    m_updateScheduled = false;
    OnStateChanged();
}

bool CMainFrame::eventFilter(QObject* watched, QEvent* event)
{
    // Whatever may run a command finds the actions up to date.
    switch (event->type()) {
    // ShortcutOverride comes before the shortcut is matched, and a disabled action's shortcut does
    // not fire, so the actions must be current by then. The events are only observed and go on to
    // their receiver.
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::KeyPress:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        RunScheduledUpdate();
        break;
    default:
        break;
    }
    return QMainWindow::eventFilter(watched, event);
}

void CMainFrame::UpdatePanes()
{
    const RecordRows& rows = m_session->Document().GetRows();
    const int row = rows.GetCurrentRow();
    // The end mark is the last row and counts as one: with three records the row count is 4, row 0
    // shows "Rec 1" and row 3 shows "End".
    m_statusBar->ShowCurrentRow(row, row == rows.GetRowCount() - 1, rows.GetStartTime(row));
    m_statusBar->ShowLength(rows.GetTotalDuration());
}

void CMainFrame::UpdateTitle()
{
    const CSlidewrightDoc& document = m_session->Document();
    // Qt replaces [*] with its modified mark while setWindowModified is true and with nothing
    // otherwise.
    setWindowTitle(FromCoreText(document.GetTitle()) + QStringLiteral("[*] - Slidewright"));
    setWindowModified(document.IsModified());
}

void CMainFrame::UpdateRecentFiles()
{
    const CRecentFileList& recent = m_session->RecentFiles();
    for (int i = 0; i < CRecentFileList::kSize; ++i) {
        // The recent-file ids must be consecutive from FileRecent1. With two files, entries 0 and
        // 1 show and the later ones are hidden.
        QAction* action = m_commands->Action(Command::FileRecent1 + i);
        // With no recent file the first entry stays, disabled, as a placeholder.
        action->setVisible(i < recent.Count() || i == 0);
        action->setText(i < recent.Count() ? recent.MenuText(i) : QStringLiteral("Recent File"));
    }
}

bool CMainFrame::event(QEvent* event)
{
    // Files named by the rules may have come or gone while we were away.
    if (event->type() == QEvent::WindowActivate) {
        UpdateActions();
        m_session->WindowActivated();
    }
    return QMainWindow::event(event);
}

// QMainWindow asks for this menu on a right click on its bars, and the caller owns the result. It
// uses the table's own actions, so check marks and handlers match the View commands.
QMenu* CMainFrame::createPopupMenu()
{
    auto* menu = new QMenu(this);
    for (int id : {Command::ViewMainToolbar, Command::ViewEffectToolbar, Command::ViewColorToolbar,
                   Command::ViewStatusBar, Command::ViewPreviewPane, Command::ViewTimeline})
        menu->addAction(m_commands->Action(id));
    return menu;
}

void CMainFrame::closeEvent(QCloseEvent* event)
{
    if (!m_session->MayClose()) {
        event->ignore();
        return;
    }
    // Saved only once closing is certain, and while the bars and docks are still as the user left
    // them.
    m_layout->Save();
    event->accept();
}

// The text is captured by value, since the call may run long after this one returns.
void CMainFrame::OnHandedOver(const QString& text)
{
    // A dialog open on the current document (a record being edited, a
    // question) finishes first: the hand-over waits until it is closed.
    m_session->AfterDialogs([this, text] { TakeHandOver(text); });
}

void CMainFrame::TakeHandOver(const QString& text)
{
    // Raising alone does not bring back a minimized window.
    if (isMinimized())
        showNormal();
    raise();
    activateWindow();
    if (!text.isEmpty())
        m_session->OpenDocument(text);
}

// Dropped files: one document opens; anything else goes to the list, at the
// row under the drop point.

void CMainFrame::dragEnterEvent(QDragEnterEvent* event)
{
    if (!LocalFiles(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void CMainFrame::dragMoveEvent(QDragMoveEvent* event)
{
    // Qt sends moves only after the enter event was accepted, so the files need no second check.
    event->acceptProposedAction();
}

void CMainFrame::dropEvent(QDropEvent* event)
{
    const QStringList paths = LocalFiles(event->mimeData());
    if (paths.isEmpty())
        return;
    event->acceptProposedAction();
    // The drop position is in window coordinates, while the row is looked up in the viewport's.
    // With the viewport at (0, 90), a drop at (40, 150) becomes (40, 60).
    m_session->Drop(paths, m_view->DropRow(m_view->viewport()->mapFrom(this, event->position().toPoint())));
}
