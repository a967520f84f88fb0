#pragma once

#include "app/FrameLayout.h"
#include "app/RecentFileList.h"
#include "base/ui/MessageBoxPrompt.h"
#include "model/RecordRowsObserver.h"
#include "model/SlidewrightDoc.h"

#include <QMainWindow>
#include <QPointer>

#include <memory>

class CCommandTable;
class CFrameStatusBar;
class CInsertCommands;
class EditCommands;
class EditHistory;
class FileDrops;
class CPreviewWindow;
class CSlidewrightView;
class Profile;
class QToolBar;

// The editor's one window: the menus, the three toolbars and the status bar
// around the record list. It owns the document and runs the File commands;
// every command is an action of its command table, enabled only by
// UpdateActions.
class CMainFrame : public QMainWindow, private RecordRowsObserver {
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
    // The preview window once Preview ran, else nullptr.
    CPreviewWindow* Preview() const;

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
    // The rows changed: the actions, the panes and the title follow.
    void RowsInserted(int first, int last) override;
    void RowsRemoved(int first, int last) override;
    void RowsMoved(int first, int last, int to) override;
    void RowChanged(int row) override;
    void RowsReset() override;
    void CurrentRowChanged(int row) override;
    void DocumentModified() override;
    void OnStateChanged();
    // One OnStateChanged for every change of an event-loop turn: posted once,
    // and run early when a key, a click or a menu may act on the actions.
    void ScheduleStateUpdate();
    void RunScheduledUpdate();
    bool eventFilter(QObject* watched, QEvent* event) override;

    void CreateBars();
    void ConnectFileCommands();
    void ConnectViewToggles();
    void RestoreLayout();
    void SaveLayout();

    void OnFileNew();
    void OnFileOpen();
    bool OnFileSave();
    bool OnFileSaveAs();
    void OnRecentFile(int index);
    void OnAbout();
    void OnViewScript();
    void OnViewPreview();
    void OnPlay();
    // The one preview window, made on first use and shown in front.
    CPreviewWindow& ShowPreviewWindow();
    // The save question for a modified document; false for Cancel (or a
    // failed save).
    bool SaveModified();
    // Saves under path, or under a name the user chooses when it is empty.
    bool DoSave(QString path);
    QString AskDocumentName(bool open);
    bool ConfirmReplace(const QString& path, const QString& current);
    void ShowError(const QString& text);

    void ToggleToolbar(QToolBar& toolbar);
    // A dropped document opens in the next turn of the event loop.
    void OpenDroppedDocument(const QString& path);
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
    std::unique_ptr<CInsertCommands> m_insert;
    QToolBar* m_toolbars[3] = {};
    CFrameStatusBar* m_statusBar = nullptr;
    QPointer<CPreviewWindow> m_preview;
    bool m_updateScheduled = false;
};

// Connects the list's own commands (View Picture, and Enter or a double
// click for Edit Record) to the table's actions.
void ConnectViewCommands(const CCommandTable& table, CSlidewrightView& view);
