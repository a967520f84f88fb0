#pragma once

#include "app/RecentFileList.h"
#include "base/ui/MessageBoxPrompt.h"
#include "editor/EnablingRules.h"
#include "model/SlidewrightDoc.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class CCommandTable;
class ClipboardCommands;
class CInsertCommands;
class ConvertCommand;
class CPreviewWindow;
class CSlidewrightView;
class DocumentPropertiesCommand;
class EditCommands;
class EditHistory;
class OutsideChanges;
class FileCommands;
class FileDrops;
class PlaybackCommands;
class PrintCommands;
class Profile;
class PublishCommands;
class RecoveryCopies;
class QWidget;
class RemoteCommands;
class RowSelection;
class SelectionCommands;
class SettingsCommands;
class VideoCommands;
class WebPageCommand;

// One open presentation: its document (with the prompt through which the
// core asks and tells), the edit history, the recent-file list and the
// command families that act on them, whose jobs are theirs. The window lays
// itself out around the session and wires its actions to the families; the
// session knows no widget but the window its dialogs open over and the list
// it prints.
class EditorSession : public QObject {
    Q_OBJECT

public:
    // window: what the session's dialogs and message boxes open over.
    EditorSession(Profile& profile, QWidget& window);
    ~EditorSession() override;

    // Makes the command families, once the window shows the rows in view;
    // table names the actions whose texts the edit commands keep.
    void CreateCommands(const CCommandTable& table, CSlidewrightView& view);

    CSlidewrightDoc& Document() { return m_document; }
    const CSlidewrightDoc& Document() const { return m_document; }
    UserPrompt& Prompt() { return m_prompt; }
    EditHistory& History() { return *m_history; }
    CRecentFileList& RecentFiles() { return m_recent; }
    // The recovery copy of the document's unsaved changes.
    RecoveryCopies& Recovery() { return *m_recovery; }
    // The watch on the document's file for changes made elsewhere.
    OutsideChanges& Outside() { return *m_outside; }

    FileCommands& File() { return *m_file; }
    EditCommands& Edit() { return *m_edit; }
    ClipboardCommands& Clipboard() { return *m_clipboard; }
    CInsertCommands& Insert() { return *m_insert; }
    // Set Duration, Transitions Between Pictures and the Duration cell.
    SelectionCommands& Selected() { return *m_selected; }
    FileDrops& Drops() { return *m_drops; }
    // View Picture, View Script, Preview and Play, for a test to give them a launcher.
    PlaybackCommands& Playback() { return *m_playback; }
    SettingsCommands& Settings() { return *m_settings; }
    PublishCommands& Publishing() { return *m_publish; }
    PrintCommands& Printing() { return *m_print; }
    DocumentPropertiesCommand& Properties() { return *m_properties; }
    // Tools > Publish > Remotely, for a test to give it a launcher.
    RemoteCommands& Remote() { return *m_remote; }
    ConvertCommand& Convert() { return *m_convert; }
    VideoCommands& Video() { return *m_video; }
    // Tools > Publish > Web Page, for a test to give it a launcher.
    WebPageCommand& WebPage() { return *m_webPage; }
    // The preview window once Preview ran, else nullptr.
    CPreviewWindow* Preview() const;

    // The facts the enabling rules decide from.
    EditorState State() const;

    // Asks to save a modified document first; false when the user cancelled
    // or the file could not be opened (the error was shown).
    bool OpenDocument(const QString& path);
    // Files dropped at row: one document opens, anything else goes in as
    // records there.
    void Drop(const QStringList& paths, int row);
    // Record rows (in list order) dragged within the list onto row (copied
    // with copy); where they land, they are the selection.
    void DragRows(const std::vector<int>& sources, int row, bool copy);
    // Runs step now, or once no modal dialog stands over the window: what
    // arrives from elsewhere never changes the document under a dialog.
    void AfterDialogs(std::function<void()> step);
    // Whether the session may end: a running remote publication stopped
    // and the save question answered; false when the user kept it.
    bool MayClose();
    // The preview window goes first when the session ends.
    void ClosePlayback();
    // The window became active: a change of the file made elsewhere is asked about.
    void WindowActivated();

signals:
    // The rows, the history or the clipboard changed: the window's state
    // follows in a turn of the event loop.
    void changed();
    // Another document, another name, other settings or another
    // recent-file list: the window's state follows now.
    void documentChanged();

private:
    void ConnectFamilies();
    // A dropped document opens in the next turn of the event loop.
    void OpenDroppedDocument(const QString& path);
    // The copies and the watch follow another document, name or save.
    void ConnectRecovery();

    Profile& m_profile;
    QWidget& m_window;
    CMessageBoxPrompt m_prompt;
    CSlidewrightDoc m_document;
    CRecentFileList m_recent;
    // Declared after the document, so they go before it.
    std::unique_ptr<EditHistory> m_history;
    std::unique_ptr<OutsideChanges> m_outside;
    std::unique_ptr<RecoveryCopies> m_recovery;
    std::unique_ptr<EditCommands> m_edit;
    std::unique_ptr<FileDrops> m_drops;
    std::unique_ptr<ClipboardCommands> m_clipboard;
    std::unique_ptr<CInsertCommands> m_insert;
    std::unique_ptr<SelectionCommands> m_selected;
    RowSelection* m_selection = nullptr; // the list's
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
};
