/*
 * Carries out the File commands: each one that replaces the document asks the save question first,
 * except Reload, then changes the document, brings the history in line and emits documentChanged.
 * Saving runs through DoSave, which finds a name, asks the overwrite check and writes. Scripts
 * take a longer way: OpenDocument starts a job and returns, and FinishImport puts the result into
 * the document later.
 */
#include "app/FileCommands.h"

#include "app/RecentFileList.h"
#include "base/ui/CoreText.h"
#include "base/ui/JobRunner.h"
#include "base/ui/MessageBoxPrompt.h"
#include "base/ui/UiHooks.h"
#include "editor/CommandTable.h"
#include "editor/EditHistory.h"
#include "import/ScriptImport.h"
#include "model/SlidewrightDoc.h"
#include "pictures/ui/ProfileFileDialog.h"
#include "preview/PlayerPictureLocator.h"

#include <QAction>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QWidget>

namespace {

const QString kDocumentFilter = QStringLiteral("RealPix Source Documents (*.rps);;All files (*)");
// Open also brings RealPix scripts in as new documents.
const QString kOpenFilter = QStringLiteral("RealPix Source Documents (*.rps);;RealPix Scripts (*.rp);;All files (*)");
// A message shows at most this many notes of an import.
constexpr std::size_t kShownNotes = 20;

// Compares only what follows the last dot, so "tour.v2.RP" is a script and "tour.rps" is not.
bool IsRealPixScript(const QString& path)
{
    return QFileInfo(path).suffix().compare(QLatin1String("rp"), Qt::CaseInsensitive) == 0;
}

QString FormatNotes(const QString& scriptName, const std::vector<RealPixWarning>& notes)
{
    // The smaller of the two counts keeps the end of the range inside notes. With 25 notes, 20 are
    // copied and the text ends with "... and 5 more"; with 20 or fewer the last line is left out.
    const std::vector<RealPixWarning> shown(notes.begin(), notes.begin() + std::min(notes.size(), kShownNotes));
    QString text = FromCoreText(FormatImportNotes(ToCoreText(scriptName), shown));
    if (notes.size() > shown.size())
        text += QStringLiteral("... and %1 more (slidewright-cli import lists them all)\n")
                    .arg(notes.size() - shown.size());
    return text;
}

} // namespace

FileCommands::FileCommands(CSlidewrightDoc& document, EditHistory& history, CRecentFileList& recent, Profile& profile,
                           QWidget* dialogParent)
    : m_document(document), m_history(history), m_recent(recent), m_profile(profile), m_dialogParent(dialogParent)
{
}

void FileCommands::New()
{
    if (!SaveModified())
        return;
    m_document.OnNewDocument();
    m_history.Clear();
    emit documentChanged();
}

void FileCommands::Open()
{
    const QString path = AskDocumentName(true);
    if (!path.isEmpty())
        OpenDocument(path);
}

// For a script, true says only that the job was started; FinishImport reports a failure later, and
// the save question is asked there too. For a document, the history is cleared and the path enters
// the recent files only on success, but documentChanged is emitted on failure as well. A load the
// user cancelled shows no error.
bool FileCommands::OpenDocument(const QString& path)
{
    if (IsRealPixScript(path)) {
        ImportScript(path);
        return true;
    }
    if (!SaveModified())
        return false;
    const Result opened = m_document.OnOpenDocument(ToCoreText(path));
    if (opened) {
        m_history.Clear();
        m_recent.Add(path);
    } else if (!m_document.WasLoadCancelled()) {
        ShowError(QStringLiteral("Failed to open document \"%1\".\n\n%2").arg(path, FromCoreText(opened.GetMessage())));
    }
    emit documentChanged();
    return opened.IsOk();
}

// A script comes in as a new untitled document named after it, its records
// as the script writer would write that script again. It is read off the
// window's thread (a script may be large, and a GIF is read whole to tell an
// animation); the save question comes once it is read, and what the records
// cannot hold is told in one message.
void FileCommands::ImportScript(const QString& path)
{
    // The worker's function captures copies of these two strings and not the session's objects, so
    // it touches neither the document nor this object while the window goes on working.
    const std::string file = ToCoreText(path);
    const QString folder = QFileInfo(path).absolutePath();
    JobOptions options;
    options.name = "Opening the script";
    RunJob(
        this, [file, folder](const CancelFlag&) { return ImportRealPixFile(file, MakePlayerPictureLocator(folder)); },
        [this, path](ImportedScript imported) { FinishImport(path, std::move(imported)); }, std::move(options));
}

void FileCommands::FinishImport(const QString& path, ImportedScript imported)
{
    // A script that could not be read is reported before the save question, so the user is not
    // asked to save for nothing. Cancel at that question drops the imported records and leaves the
    // current document alone.
    if (!imported.failure.empty()) {
        ShowError(QStringLiteral("Failed to open script \"%1\".\n\n%2").arg(path, FromCoreText(imported.failure)));
        return;
    }
    if (!SaveModified())
        return;
    const QFileInfo script(path);
    // Taken out before imported is moved into the document, since its notes could not be relied on
    // afterwards.
    const std::vector<RealPixWarning> notes = std::move(imported.notes);
    ApplyImportedScript(std::move(imported), m_document);
    // completeBaseName drops only the last suffix: "tour.v2.rp" gives the title "tour.v2.rps".
    m_document.SetTitle(ToCoreText(script.completeBaseName() + QStringLiteral(".rps")));
    m_history.Clear();
    // Not saved anywhere yet: closing asks to save it.
    m_history.MarkUnsaved();
    emit documentChanged();
    // Shown after documentChanged, so the window has already been told of the new document when
    // the message opens over it.
    if (!notes.empty()) {
        const QString text = QStringLiteral("Some of %1 could not be brought in as records:\n\n%2")
                                 .arg(script.fileName(), FormatNotes(script.fileName(), notes));
        CMessageBoxPrompt(m_dialogParent).Show(QMessageBox::Warning, text, QMessageBox::Ok);
    }
}

// The path is set after the copy is loaded, so that a later Save writes to the document's own file
// and not to the recovery copy. With an empty documentPath the path is cleared, which makes Save
// ask for a name. The copy is not added to the recent files.
bool FileCommands::OpenRecoveredCopy(const QString& copyPath, const QString& documentPath, const QString& title)
{
    if (!SaveModified())
        return false;
    if (Result opened = m_document.OnOpenDocument(ToCoreText(copyPath)); !opened) {
        if (!m_document.WasLoadCancelled())
            ShowError(QStringLiteral("Failed to open the recovery copy \"%1\".\n\n%2")
                          .arg(copyPath, FromCoreText(opened.GetMessage())));
        emit documentChanged();
        return false;
    }
    if (documentPath.isEmpty()) {
        m_document.SetPathName(std::string());
        m_document.SetTitle(ToCoreText(title));
    } else {
        m_document.SetPathName(ToCoreText(documentPath));
    }
    m_history.Clear();
    // Its changes were never saved where it belongs.
    m_history.MarkUnsaved();
    emit documentChanged();
    return true;
}

// Asks no save question, so whoever calls it must already have the user's consent to lose the
// changes. An untitled document has no file to read and gives false.
bool FileCommands::Reload()
{
    const QString path = FromCoreText(m_document.GetPathName());
    if (path.isEmpty()) {
        emit documentChanged();
        return false;
    }
    const Result opened = m_document.OnOpenDocument(ToCoreText(path));
    if (opened)
        m_history.Clear();
    else if (!m_document.WasLoadCancelled())
        ShowError(QStringLiteral("Failed to open document \"%1\".\n\n%2").arg(path, FromCoreText(opened.GetMessage())));
    emit documentChanged();
    return opened.IsOk();
}

// OpenDocument returns false both for a Cancel and for a failure, so the file's existence decides:
// an entry is removed only when its file is missing. The signal is emitted again because the one
// from OpenDocument came before the removal.
void FileCommands::OpenRecent(int index)
{
    const QString path = m_recent.Path(index);
    if (!path.isEmpty() && !OpenDocument(path) && !QFileInfo::exists(path)) {
        // A file that is gone leaves the list.
        m_recent.Remove(path);
        emit documentChanged();
    }
}

bool FileCommands::Save()
{
    return DoSave(FromCoreText(m_document.GetPathName()));
}

bool FileCommands::SaveAs()
{
    return DoSave(QString());
}

bool FileCommands::SaveModified()
{
    if (!m_document.IsModified())
        return true;
    const QString text = QStringLiteral("Save changes to %1?").arg(FromCoreText(m_document.GetTitle()));
    switch (CMessageBoxPrompt(m_dialogParent)
                .Show(QMessageBox::Warning, text, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
                      QMessageBox::Yes)) {
    case QMessageBox::Yes:
        // Passes on the result of Save, so a failed save or a cancelled file dialog stops the
        // caller just as Cancel does, and the changes are not lost.
        return Save();
    case QMessageBox::No:
        return true;
    default:
        return false;
    }
}

// An empty path is the request to ask for a name, which is how SaveAs and the Save of an untitled
// document share this code. Giving up the name or being refused by the overwrite check returns
// false without a signal; once a write was tried, documentChanged is emitted whatever the result.
bool FileCommands::DoSave(QString path)
{
    if (path.isEmpty()) {
        path = AskDocumentName(false);
        if (path.isEmpty())
            return false;
    }
    // Called with a name just chosen as well as with the document's own path, so the check itself
    // must tell them apart. Without a check set, the save goes on.
    if (m_overwriteCheck && !m_overwriteCheck(path))
        return false;
    const Result saved = m_document.OnSaveDocument(ToCoreText(path));
    if (saved) {
        // Only a successful save moves the saved mark, so after a failure the history still counts
        // the changes as unsaved.
        m_history.MarkSaved();
        m_recent.Add(path);
    } else {
        ShowError(QStringLiteral("Failed to save document \"%1\".\n\n%2").arg(path, FromCoreText(saved.GetMessage())));
    }
    emit documentChanged();
    return saved.IsOk();
}

QString FileCommands::AskDocumentName(bool open)
{
    const QString current = FromCoreText(m_document.GetPathName());
    // Each refusal to replace a file opens the dialog again; the loop ends with a name, or with an
    // empty string when the dialog is cancelled.
    for (;;) {
        CProfileFileDialog dialog(m_profile, open, QStringLiteral("rps"), open ? QString() : current,
                                  open ? kOpenFilter : kDocumentFilter, m_dialogParent);
        if (!current.isEmpty())
            dialog.folder = QFileInfo(current).absolutePath();
        if (dialog.DoModal() != QDialog::Accepted)
            return QString();
        QString path = dialog.GetPathName();
        if (open)
            return path;
        // The suffix is added before ConfirmReplace, so the question concerns the file that will
        // be written: "tour" is checked as "tour.rps". A name that has a suffix, such as
        // "tour.v2", is kept.
        if (QFileInfo(path).suffix().isEmpty())
            path += QStringLiteral(".rps");
        if (ConfirmReplace(path, current))
            return path;
    }
}

// Save As onto another existing file replaces it with no backup: the user
// says so first, or chooses again.
bool FileCommands::ConfirmReplace(const QString& path, const QString& current)
{
    // Comparing QFileInfo objects compares the files and not the spelling, so saving onto the
    // document's own file asks nothing even if its path is written differently.
    const QFileInfo target(path);
    if (!target.exists() || (!current.isEmpty() && target == QFileInfo(current)))
        return true;
    const QString text = QStringLiteral("%1 already exists.\nDo you want to replace it?")
                             .arg(QDir::toNativeSeparators(target.absoluteFilePath()));
    return CMessageBoxPrompt(m_dialogParent)
               .Show(QMessageBox::Warning, text, QMessageBox::Yes | QMessageBox::No, QMessageBox::No) ==
           QMessageBox::Yes;
}

void FileCommands::ShowError(const QString& text)
{
    CMessageBoxPrompt(m_dialogParent).Show(QMessageBox::Critical, text, QMessageBox::Ok);
}

// The commands object is the context of each connection, so the connections end when it is
// destroyed. The recent-file handlers copy i, as the loop is long over when they run, and the
// FileRecent ids must be consecutive for the sum to reach the right action.
void ConnectFileCommands(const CCommandTable& table, FileCommands& commands)
{
    auto on = [&](int id, auto handler) {
        QObject::connect(table.Action(id), &QAction::triggered, &commands, handler);
    };
    on(Command::FileNew, [&commands] { commands.New(); });
    on(Command::FileOpen, [&commands] { commands.Open(); });
    on(Command::FileSave, [&commands] { commands.Save(); });
    on(Command::FileSaveAs, [&commands] { commands.SaveAs(); });
    for (int i = 0; i < CRecentFileList::kSize; ++i)
        on(Command::FileRecent1 + i, [&commands, i] { commands.OpenRecent(i); });
}
