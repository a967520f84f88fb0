#pragma once

#include "app/FrameLayout.h"

#include <QMainWindow>

#include <memory>

class CCommandTable;
class CFrameStatusBar;
class CPreviewPane;
class CTimelineDock;
class CSlidewrightView;
class EditorSession;
class Profile;
class QToolBar;
class RowChangeWatcher;
class WindowLayout;

// The editor's one window: the menus, the three toolbars, the status bar
// and the preview pane and the timeline around the record list. It lays them out around its
// EditorSession (the open presentation: document, history, command
// families), wires the actions of its command table to the session's
// families, and shows the state: every action is enabled only by
// UpdateActions, the panes and the title follow the rows.
class CMainFrame : public QMainWindow {
    Q_OBJECT
public:
    explicit CMainFrame(Profile& profile, QWidget* parent = nullptr);
    ~CMainFrame() override;

    CCommandTable& Commands() { return *m_commands; }
    EditorSession& Session() { return *m_session; }
    CSlidewrightView& View() { return *m_view; }
    CFrameStatusBar& StatusPanes() { return *m_statusBar; }
    QToolBar& Toolbar(FrameToolbar which) { return *m_toolbars[int(which)]; }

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
    // The session's families to the actions, the list and the pane.
    void ConnectCommands();
    void ConnectWindowCommands();

    void ToggleToolbar(QToolBar& toolbar);
    void TakeHandOver(const QString& text);
    void UpdatePanes();
    void UpdateTitle();
    void UpdateRecentFiles();

    Profile& m_profile;
    CCommandTable* m_commands;
    std::unique_ptr<EditorSession> m_session;
    CSlidewrightView* m_view;
    // Any change of the rows schedules the update of the window's state.
    std::unique_ptr<RowChangeWatcher> m_rowsWatcher;
    QToolBar* m_toolbars[3] = {};
    CFrameStatusBar* m_statusBar = nullptr;
    CPreviewPane* m_pane = nullptr;
    CTimelineDock* m_timeline = nullptr;
    std::unique_ptr<WindowLayout> m_layout;
    bool m_updateScheduled = false;
};

// Connects Enter or a double click on the list to Edit Record.
void ConnectViewCommands(const CCommandTable& table, CSlidewrightView& view);
