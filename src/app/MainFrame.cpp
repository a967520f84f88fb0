#include "app/MainFrame.h"

#include "app/AboutDialog.h"
#include "app/DesktopLauncher.h"
#include "app/FrameStatusBar.h"
#include "base/Profile.h"
#include "base/ui/UiHooks.h"
#include "editor/CommandTable.h"
#include "editor/EditCommands.h"
#include "editor/EditHistory.h"
#include "editor/EnablingRules.h"
#include "editor/FileDrops.h"
#include "editor/InsertCommands.h"
#include "editor/SlidewrightView.h"
#include "pictures/ui/ProfileFileDialog.h"
#include "preview/ui/PreviewWindow.h"
#include "script/Metafile.h"
#include "script/PictureList.h"
#include "script/Playback.h"
#include "script/ScriptDocument.h"
#include "script/ScriptSettings.h"
#include "script/ScriptWriter.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QMenuBar>
#include <QMimeData>
#include <QScreen>
#include <QTimer>
#include <QToolBar>

#include <algorithm>
#include <sstream>

namespace {

constexpr const char* kDockSection = "Dock";
const QString kDocumentFilter = QStringLiteral("RealPix Source Documents (*.rps);;All files (*)");
const QSize kFirstSize(840, 600);
constexpr int kHandOverRetryMs = 250;

std::string ToCore(const QString& text)
{
    return text.toLocal8Bit().toStdString();
}

QString FromCore(const std::string& text)
{
    return QString::fromLocal8Bit(text.c_str());
}

QStringList LocalFiles(const QMimeData* data)
{
    QStringList paths;
    for (const QUrl& url : data->urls()) {
        if (url.isLocalFile())
            paths << url.toLocalFile();
    }
    return paths;
}

// The script publishing locally would write now, from the rows as they are.
QByteArray CurrentScript(const CSlidewrightDoc& document, const Profile& profile)
{
    std::ostringstream out;
    const PictureList pictures = CollectPictures(document.GetRows());
    WriteScript(out, document.GetRows(), MakeScriptDocument(document), pictures, "preview.rp", PublishMode::Local,
                LoadScriptSettings(profile));
    return QByteArray::fromStdString(out.str());
}

void TriggerIfEnabled(QAction* action)
{
    if (action->isEnabled())
        action->trigger();
}

} // namespace

void ConnectViewCommands(const CCommandTable& table, CSlidewrightView& view)
{
    QObject::connect(table.Action(Command::ViewPicture), &QAction::triggered, &view, &CSlidewrightView::OnViewPicture);
    QAction* edit = table.Action(Command::EditRecord);
    QObject::connect(&view, &CSlidewrightView::editRequested, edit, [edit] { TriggerIfEnabled(edit); });
}

CMainFrame::CMainFrame(Profile& profile, QWidget* parent)
    : QMainWindow(parent), m_profile(profile), m_prompt(this), m_document(m_prompt),
      m_commands(new CCommandTable(this)), m_recent(profile)
{
    setWindowIcon(QIcon(QStringLiteral(":/app/slidewright.svg")));
    setAcceptDrops(true);
    BuildMenus(*menuBar(), *m_commands);
    for (QMenu* menu : menuBar()->findChildren<QMenu*>())
        connect(menu, &QMenu::aboutToShow, this, [this] {
            RunScheduledUpdate();
            UpdateActions();
        });
    CreateBars();

    m_view = new CSlidewrightView(m_document.GetRows(), profile, this);
    setCentralWidget(m_view);
    ConnectViewCommands(*m_commands, *m_view);
    RecordRows& rows = m_document.GetRows();
    m_history = std::make_unique<EditHistory>(profile, &m_document);
    connect(m_history.get(), &EditHistory::changed, this, &CMainFrame::ScheduleStateUpdate);
    m_edit = std::make_unique<EditCommands>(rows, *m_history, *m_commands);
    ConnectEditCommands(*m_commands, *m_edit);
    m_drops = std::make_unique<FileDrops>(rows, *m_history, profile);
    connect(m_view, &CSlidewrightView::filesDropped, m_drops.get(), &FileDrops::Drop);
    connect(m_drops.get(), &FileDrops::documentDropped, this, &CMainFrame::OpenDroppedDocument);
    m_insert = std::make_unique<CInsertCommands>(rows, *m_history, profile, this);
    ConnectInsertCommands(*m_commands, *m_insert);
    ConnectFileCommands();
    ConnectViewToggles();

    m_document.OnNewDocument();
    m_document.GetRows().AddObserver(this);
    RestoreLayout();
    m_view->setFocus();
    OnStateChanged();
    qApp->installEventFilter(this);
}

CMainFrame::~CMainFrame()
{
    qApp->removeEventFilter(this);
    m_document.GetRows().RemoveObserver(this);
    // The children would go only after the members: the list (whose model
    // observes the rows) and the preview go now, while the document lives.
    delete m_preview;
    delete m_view;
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
        m_toolbars[int(which)] = toolbar;
    }
    m_statusBar = new CFrameStatusBar(this);
    setStatusBar(m_statusBar);
}

void CMainFrame::ConnectFileCommands()
{
    auto on = [this](int id, auto handler) { connect(m_commands->Action(id), &QAction::triggered, this, handler); };
    on(Command::FileNew, [this] { OnFileNew(); });
    on(Command::FileOpen, [this] { OnFileOpen(); });
    on(Command::FileSave, [this] { OnFileSave(); });
    on(Command::FileSaveAs, [this] { OnFileSaveAs(); });
    for (int i = 0; i < CRecentFileList::kSize; ++i)
        on(Command::FileRecent1 + i, [this, i] { OnRecentFile(i); });
    on(Command::AppExit, [this] { close(); });
    on(Command::AppAbout, [this] { OnAbout(); });
    on(Command::ViewScript, [this] { OnViewScript(); });
    on(Command::ViewPreview, [this] { OnViewPreview(); });
    on(Command::Play, [this] { OnPlay(); });
}

void CMainFrame::ConnectViewToggles()
{
    const std::pair<int, FrameToolbar> toggles[] = {{Command::ViewMainToolbar, FrameToolbar::Main},
                                                    {Command::ViewEffectToolbar, FrameToolbar::Effect},
                                                    {Command::ViewColorToolbar, FrameToolbar::Color}};
    for (const auto& [id, which] : toggles) {
        QToolBar* toolbar = m_toolbars[int(which)];
        connect(m_commands->Action(id), &QAction::triggered, this, [this, toolbar] { ToggleToolbar(*toolbar); });
    }
    connect(m_commands->Action(Command::ViewStatusBar), &QAction::triggered, this, [this] {
        m_statusBar->setVisible(!m_statusBar->isVisibleTo(this));
        UpdateActions();
    });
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

void CMainFrame::RestoreLayout()
{
    const QByteArray geometry =
        QByteArray::fromBase64(QByteArray::fromStdString(m_profile.GetProfileString(kDockSection, "Geometry", "")));
    if (geometry.isEmpty() || !restoreGeometry(geometry)) {
        QSize size = kFirstSize;
        if (const QScreen* screen = this->screen())
            size = size.boundedTo(screen->availableSize() * 0.9);
        resize(size);
    }
    const QByteArray state =
        QByteArray::fromBase64(QByteArray::fromStdString(m_profile.GetProfileString(kDockSection, "State", "")));
    if (!state.isEmpty())
        restoreState(state);
    m_statusBar->setVisible(m_profile.GetProfileInt(kDockSection, "StatusBar", 1) != 0);
}

void CMainFrame::SaveLayout()
{
    m_profile.WriteProfileString(kDockSection, "State", saveState().toBase64().toStdString());
    m_profile.WriteProfileString(kDockSection, "Geometry", saveGeometry().toBase64().toStdString());
    m_profile.WriteProfileInt(kDockSection, "StatusBar", m_statusBar->isVisibleTo(this) ? 1 : 0);
}

void CMainFrame::UpdateActions()
{
    EditorState state = ReadEditorState(m_document);
    state.recentFileCount = m_recent.Count();
    state.canUndo = m_history->CanUndo();
    state.canRedo = m_history->CanRedo();
    for (const CommandInfo* info = CommandTableBegin(); info != CommandTableEnd(); ++info)
        m_commands->Action(info->id)->setEnabled(IsCommandEnabled(info->id, state));
    m_commands->Action(Command::ViewMainToolbar)->setChecked(Toolbar(FrameToolbar::Main).isVisibleTo(this));
    m_commands->Action(Command::ViewEffectToolbar)->setChecked(Toolbar(FrameToolbar::Effect).isVisibleTo(this));
    m_commands->Action(Command::ViewColorToolbar)->setChecked(Toolbar(FrameToolbar::Color).isVisibleTo(this));
    m_commands->Action(Command::ViewStatusBar)->setChecked(m_statusBar->isVisibleTo(this));
}

void CMainFrame::OnStateChanged()
{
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
    QMetaObject::invokeMethod(this, &CMainFrame::RunScheduledUpdate, Qt::QueuedConnection);
}

void CMainFrame::RunScheduledUpdate()
{
    if (!m_updateScheduled)
        return;
    m_updateScheduled = false;
    OnStateChanged();
}

bool CMainFrame::eventFilter(QObject* watched, QEvent* event)
{
    // Whatever may run a command finds the actions up to date.
    switch (event->type()) {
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

void CMainFrame::RowsInserted(int, int)
{
    ScheduleStateUpdate();
}

void CMainFrame::RowsRemoved(int, int)
{
    ScheduleStateUpdate();
}

void CMainFrame::RowsMoved(int, int, int)
{
    ScheduleStateUpdate();
}

void CMainFrame::RowChanged(int)
{
    ScheduleStateUpdate();
}

void CMainFrame::RowsReset()
{
    ScheduleStateUpdate();
}

void CMainFrame::CurrentRowChanged(int)
{
    ScheduleStateUpdate();
}

void CMainFrame::DocumentModified()
{
    ScheduleStateUpdate();
}

void CMainFrame::UpdatePanes()
{
    const RecordRows& rows = m_document.GetRows();
    const int row = rows.GetCurrentRow();
    m_statusBar->ShowCurrentRow(row, row == rows.GetRowCount() - 1, rows.GetStartTime(row));
}

void CMainFrame::UpdateTitle()
{
    setWindowTitle(FromCore(m_document.GetTitle()) + QStringLiteral("[*] - Slidewright"));
    setWindowModified(m_document.IsModified());
}

void CMainFrame::UpdateRecentFiles()
{
    for (int i = 0; i < CRecentFileList::kSize; ++i) {
        QAction* action = m_commands->Action(Command::FileRecent1 + i);
        // With no recent file the first entry stays, disabled, as a placeholder.
        action->setVisible(i < m_recent.Count() || i == 0);
        action->setText(i < m_recent.Count() ? m_recent.MenuText(i) : QStringLiteral("Recent File"));
    }
}

bool CMainFrame::event(QEvent* event)
{
    // Files named by the rules may have come or gone while we were away.
    if (event->type() == QEvent::WindowActivate)
        UpdateActions();
    return QMainWindow::event(event);
}

QMenu* CMainFrame::createPopupMenu()
{
    auto* menu = new QMenu(this);
    for (int id :
         {Command::ViewMainToolbar, Command::ViewEffectToolbar, Command::ViewColorToolbar, Command::ViewStatusBar})
        menu->addAction(m_commands->Action(id));
    return menu;
}

void CMainFrame::closeEvent(QCloseEvent* event)
{
    if (!SaveModified()) {
        event->ignore();
        return;
    }
    SaveLayout();
    event->accept();
}

void CMainFrame::OnHandedOver(const QString& text)
{
    // A dialog open on the current document (a record being edited, a
    // question) finishes first: the hand-over waits until it is closed.
    if (QApplication::activeModalWidget()) {
        QTimer::singleShot(kHandOverRetryMs, this, [this, text] { OnHandedOver(text); });
        return;
    }
    if (isMinimized())
        showNormal();
    raise();
    activateWindow();
    if (!text.isEmpty())
        OpenDocument(text);
}

// File commands.

void CMainFrame::OnFileNew()
{
    if (!SaveModified())
        return;
    m_document.OnNewDocument();
    m_history->Clear();
    OnStateChanged();
}

void CMainFrame::OnFileOpen()
{
    const QString path = AskDocumentName(true);
    if (!path.isEmpty())
        OpenDocument(path);
}

bool CMainFrame::OpenDocument(const QString& path)
{
    if (!SaveModified())
        return false;
    const bool opened = m_document.OnOpenDocument(ToCore(path));
    if (opened) {
        m_history->Clear();
        m_recent.Add(path);
    } else if (!m_document.WasLoadCancelled())
        ShowError(
            QStringLiteral("Failed to open document \"%1\".\n\n%2").arg(path, FromCore(m_document.GetLastError())));
    OnStateChanged();
    return opened;
}

void CMainFrame::OnRecentFile(int index)
{
    const QString path = m_recent.Path(index);
    if (!path.isEmpty() && !OpenDocument(path) && !QFileInfo::exists(path)) {
        // A file that is gone leaves the list.
        m_recent.Remove(path);
        OnStateChanged();
    }
}

bool CMainFrame::OnFileSave()
{
    return DoSave(FromCore(m_document.GetPathName()));
}

bool CMainFrame::OnFileSaveAs()
{
    return DoSave(QString());
}

bool CMainFrame::SaveModified()
{
    if (!m_document.IsModified())
        return true;
    const QString text = QStringLiteral("Save changes to %1?").arg(FromCore(m_document.GetTitle()));
    switch (UiHooks::ShowMessage(this, QMessageBox::Warning, text,
                                 QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Yes)) {
    case QMessageBox::Yes:
        return OnFileSave();
    case QMessageBox::No:
        return true;
    default:
        return false;
    }
}

bool CMainFrame::DoSave(QString path)
{
    if (path.isEmpty()) {
        path = AskDocumentName(false);
        if (path.isEmpty())
            return false;
    }
    const bool saved = m_document.OnSaveDocument(ToCore(path));
    if (saved) {
        m_history->MarkSaved();
        m_recent.Add(path);
    } else
        ShowError(
            QStringLiteral("Failed to save document \"%1\".\n\n%2").arg(path, FromCore(m_document.GetLastError())));
    OnStateChanged();
    return saved;
}

QString CMainFrame::AskDocumentName(bool open)
{
    const QString current = FromCore(m_document.GetPathName());
    for (;;) {
        CProfileFileDialog dialog(m_profile, open, QStringLiteral("rps"), open ? QString() : current, kDocumentFilter,
                                  this);
        if (!current.isEmpty())
            dialog.folder = QFileInfo(current).absolutePath();
        if (dialog.DoModal() != QDialog::Accepted)
            return QString();
        QString path = dialog.GetPathName();
        if (open)
            return path;
        if (QFileInfo(path).suffix().isEmpty())
            path += QStringLiteral(".rps");
        if (ConfirmReplace(path, current))
            return path;
    }
}

// Save As onto another existing file replaces it with no backup: the user
// says so first, or chooses again.
bool CMainFrame::ConfirmReplace(const QString& path, const QString& current)
{
    const QFileInfo target(path);
    if (!target.exists() || (!current.isEmpty() && target == QFileInfo(current)))
        return true;
    const QString text = QStringLiteral("%1 already exists.\nDo you want to replace it?")
                             .arg(QDir::toNativeSeparators(target.absoluteFilePath()));
    return UiHooks::ShowMessage(this, QMessageBox::Warning, text, QMessageBox::Yes | QMessageBox::No,
                                QMessageBox::No) == QMessageBox::Yes;
}

void CMainFrame::ShowError(const QString& text)
{
    UiHooks::ShowMessage(this, QMessageBox::Critical, text, QMessageBox::Ok);
}

void CMainFrame::OnAbout()
{
    CAboutDialog dialog(this);
    UiHooks::ExecDialog(dialog);
}

void CMainFrame::OnViewScript()
{
    CDesktopLauncher launcher;
    ViewScript(m_document.GetPublishedScript(), launcher);
}

CPreviewWindow* CMainFrame::Preview() const
{
    return m_preview;
}

CPreviewWindow& CMainFrame::ShowPreviewWindow()
{
    if (!m_preview) {
        m_preview = new CPreviewWindow(this);
        m_preview->setWindowFlag(Qt::Window);
        m_preview->setAttribute(Qt::WA_DeleteOnClose);
    }
    m_preview->setWindowTitle(QStringLiteral("Preview - ") + FromCore(m_document.GetTitle()));
    m_preview->show();
    m_preview->raise();
    return *m_preview;
}

void CMainFrame::OnViewPreview()
{
    const QString path = FromCore(m_document.GetPathName());
    const QString folder = path.isEmpty() ? QDir::currentPath() : QFileInfo(path).absolutePath();
    QString error;
    const QByteArray script = CurrentScript(m_document, m_profile);
    CPreviewWindow& preview = ShowPreviewWindow();
    if (!preview.OpenScriptText(script, folder, &error)) {
        preview.close();
        ShowError(QStringLiteral("The presentation cannot be previewed.\n\n%1").arg(error));
        return;
    }
    const RecordRows& rows = m_document.GetRows();
    preview.PlayFrom(rows.GetStartTime(std::max(rows.GetCurrentRow(), 0)));
}

// Play: the last publication in the desktop's player for .ram files. Where
// the desktop has none, our own player shows it: the local script the
// metafile names, or the rows as they are when it names a server's script.
void CMainFrame::OnPlay()
{
    const std::string metafile = GetMetafilePath(m_document.GetPublishedScript(), m_document.GetPathName());
    if (!CanPlay(metafile))
        return;
    CDesktopLauncher launcher;
    if (launcher.HasAssociatedProgram(metafile) && Play(metafile, launcher))
        return;
    const QString script = FromCore(ReadMetafileLocalScript(metafile));
    if (script.isEmpty() || !QFileInfo(script).isFile())
        return OnViewPreview();
    QString error;
    CPreviewWindow& preview = ShowPreviewWindow();
    if (!preview.OpenScript(script, &error)) {
        preview.close();
        ShowError(QStringLiteral("The presentation cannot be previewed.\n\n%1").arg(error));
        return;
    }
    preview.PlayFrom(0);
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
    event->acceptProposedAction();
}

void CMainFrame::dropEvent(QDropEvent* event)
{
    const QStringList paths = LocalFiles(event->mimeData());
    if (paths.isEmpty())
        return;
    event->acceptProposedAction();
    m_drops->Drop(paths, m_view->DropRow(m_view->viewport()->mapFrom(this, event->position().toPoint())));
}

void CMainFrame::OpenDroppedDocument(const QString& path)
{
    // Once the drop is over: the save question must not hold the drag source
    // (under X11 it waits for the drop to finish).
    QTimer::singleShot(0, this, [this, path] { OpenDocument(path); });
}
