#pragma once

#include "app/FrameLayout.h"
#include "app/RecentFileList.h"
#include "base/ui/MessageBoxPrompt.h"
#include "model/SlidewrightDoc.h"

#include <QMainWindow>

#include <memory>

class CCommandTable;
class ClipboardCommands;
class CFrameStatusBar;
class CInsertCommands;
class EditCommands;
class EditHistory;
class FileCommands;
class FileDrops;
class CPreviewWindow;
class DocumentPropertiesCommand;
class PlaybackCommands;
class CPreviewPane;
class PublishCommands;
class PrintCommands;
class RemoteCommands;
class ConvertCommand;
class WebPageCommand;
class RowChangeWatcher;
class SettingsCommands;
class VideoCommands;
class WindowLayout;
class CSlidewrightView;
class Profile;
class QToolBar;

// The editor's one window: the menus, the three toolbars and the status bar
// around the record list. It owns the document and its edit history, makes
// the command classes (file, edit, insert, playback, drops) and connects
// them to the actions of its command table, and shows the state: every
// action is enabled only by UpdateActions, the panes and the title follow
// the rows.
class CMainFrame : public QMainWindow {
    Q_OBJECT
public:
    explicit CMainFrame(Profile& profile, QWidget* parent = nullptr);
    ~CMainFrame() override;

    CCommandTable& Commands() { return *m_commands; }
    CSlidewrightDoc& Document() { return m_document; }
    CSlidewrightView& View() { return *m_view; }
    EditHistory& History() { return *m_history; }
    CFrameStatusBar& StatusPanes() { return *m_statusBar; }
    CRecentFileList& RecentFiles() { return m_recent; }
    QToolBar& Toolbar(FrameToolbar which) { return *m_toolbars[int(which)]; }
    PrintCommands& Printing() { return *m_print; }
    // The preview window once Preview ran, else nullptr.
    CPreviewWindow* Preview() const;
    VideoCommands& Video() { return *m_video; }
    // View Picture, View Script, Preview and Play, for a test to give them a launcher.
    PlaybackCommands& Playback() { return *m_playback; }
    // Tools > Publish > Web Page, for a test to give it a launcher.
    WebPageCommand& WebPage() const;
    // Tools > Publish > Remotely, for a test to give it a launcher.
    RemoteCommands& Remote() const { return *m_remote; }

    // Asks to save a modified document first; false when the user cancelled
    // or the file could not be opened (the error was shown).
    bool OpenDocument(const QString& path);
    // A later start handed this over: come to the front and open it (an
    // empty text only brings the window up).
    void OnHandedOver(const QString& text);
    // Sets every command from the enabling rules: the one place that enables.
    void UpdateActions();

protected:
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    QMenu* createPopupMenu() override;
    bool event(QEvent* event) override;

private:
    // The actions, the panes and the title follow the document.
    void OnStateChanged();
    // One OnStateChanged for every change of an event-loop turn: posted once,
    // and run early when a key, a click or a menu may act on the actions.
    void ScheduleStateUpdate();
    void RunScheduledUpdate();
    bool eventFilter(QObject* watched, QEvent* event) override;

    void CreateBars();
    void CreateCommands();
    void ConnectWindowCommands();

    void ToggleToolbar(QToolBar& toolbar);
    // A dropped document opens in the next turn of the event loop.
    void OpenDroppedDocument(const QString& path);
    void TakeHandOver(const QString& text);
    void UpdatePanes();
    void UpdateTitle();
    void UpdateRecentFiles();

    Profile& m_profile;
    CMessageBoxPrompt m_prompt;
    CSlidewrightDoc m_document;
    CCommandTable* m_commands;
    CRecentFileList m_recent;
    CSlidewrightView* m_view;
    // Declared after the document, so they go before it.
    std::unique_ptr<EditHistory> m_history;
    std::unique_ptr<EditCommands> m_edit;
    std::unique_ptr<FileDrops> m_drops;
    std::unique_ptr<ClipboardCommands> m_clipboard;
    std::unique_ptr<CInsertCommands> m_insert;
    // Any change of the rows schedules the update of the window's state.
    std::unique_ptr<RowChangeWatcher> m_rowsWatcher;
    std::unique_ptr<FileCommands> m_file;
    std::unique_ptr<PlaybackCommands> m_playback;
    std::unique_ptr<SettingsCommands> m_settings;
    std::unique_ptr<PublishCommands> m_publish;
    std::unique_ptr<PrintCommands> m_print;
    std::unique_ptr<DocumentPropertiesCommand> m_properties;
    std::unique_ptr<RemoteCommands> m_remote;
    std::unique_ptr<ConvertCommand> m_convert;
    std::unique_ptr<VideoCommands> m_video;
    std::unique_ptr<WebPageCommand> m_webPage;
    QToolBar* m_toolbars[3] = {};
    CFrameStatusBar* m_statusBar = nullptr;
    CPreviewPane* m_pane = nullptr;
    std::unique_ptr<WindowLayout> m_layout;
    bool m_updateScheduled = false;
};

// Connects Enter or a double click on the list to Edit Record.
void ConnectViewCommands(const CCommandTable& table, CSlidewrightView& view);
