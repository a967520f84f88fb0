#pragma once

#include <QObject>
#include <QString>

#include <functional>

class CCommandTable;
class CRecentFileList;
class CSlidewrightDoc;
class EditHistory;
struct ImportedScript;
class Profile;
class QWidget;

// The File menu: New, Open, Save, Save As and the recent files, with the
// save question for a modified document. A new or opened document starts
// without undo steps; a saved one makes its step the unmodified one.
class FileCommands : public QObject {
    Q_OBJECT

public:
    FileCommands(CSlidewrightDoc& document, EditHistory& history, CRecentFileList& recent, Profile& profile,
                 QWidget* dialogParent);

    void New();
    void Open();
    // Asks to save a modified document first; false when the user cancelled
    // or the file could not be opened (the error was shown). A RealPix
    // script (.rp) is imported as a new untitled document once a worker has
    // read it (true: the import has begun).
    bool OpenDocument(const QString& path);
    void OpenRecent(int index);
    bool Save();
    bool SaveAs();
    // The save question for a modified document; false for Cancel (or a
    // failed save).
    bool SaveModified();
    // Opens a recovery copy as the document it belongs to (documentPath, or
    // an untitled one called title when empty): modified, without undo
    // steps, asking to save the current document first. False when the user
    // cancelled or the copy could not be opened (the error was shown).
    bool OpenRecoveredCopy(const QString& copyPath, const QString& documentPath, const QString& title);
    // Opens the document's file again, its unsaved changes dropped.
    bool Reload();
    // Asked before a save onto the document's own file; false stops it.
    void SetOverwriteCheck(std::function<bool(const QString& path)> check) { m_overwriteCheck = std::move(check); }

signals:
    // Another document, another name or another recent-file list: the
    // window's state follows.
    void documentChanged();

private:
    // Saves under path, or under a name the user chooses when it is empty.
    bool DoSave(QString path);
    void ImportScript(const QString& path);
    void FinishImport(const QString& path, ImportedScript imported);
    QString AskDocumentName(bool open);
    bool ConfirmReplace(const QString& path, const QString& current);
    void ShowError(const QString& text);

    CSlidewrightDoc& m_document;
    EditHistory& m_history;
    CRecentFileList& m_recent;
    Profile& m_profile;
    QWidget* m_dialogParent;
    std::function<bool(const QString& path)> m_overwriteCheck;
};

// Runs each File command (and Exit, which closes the dialog parent) when its
// action is triggered.
void ConnectFileCommands(const CCommandTable& table, FileCommands& commands);
