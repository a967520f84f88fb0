/*
 * Tells an outside change from the window's own by comparing file stamps. Follow records the stamp
 * the window knows; a watcher signal compares the file with it and with the stamp last asked
 * about, and a difference only marks a change as pending. The question comes later through
 * OnWindowActivated, and Ask reads the stamp again because the file can have changed meanwhile.
 * MayOverwrite stands apart: it compares with the known stamp alone, so a file the user chose to
 * keep out still asks before a save.
 */
#include "app/OutsideChanges.h"

#include "base/ui/CoreText.h"
#include "base/ui/DialogWait.h"
#include "base/ui/MessageBoxPrompt.h"
#include "model/SlidewrightDoc.h"

#include <QFileInfo>
#include <QTimer>
#include <QWidget>

OutsideChanges::OutsideChanges(CSlidewrightDoc& document, QWidget& window) : m_document(document), m_window(window)
{
    connect(&m_watcher, &QFileSystemWatcher::fileChanged, this, &OutsideChanges::OnWatched);
    connect(&m_watcher, &QFileSystemWatcher::directoryChanged, this, &OutsideChanges::OnWatched);
}

void OutsideChanges::Follow()
{
    const QString path = FromCoreText(m_document.GetPathName());
    m_known = ReadFileStamp(m_document.GetPathName());
    // With both stamps equal to the file as it is now, late signals from the window's own save
    // find nothing new.
    m_asked = m_known;
    m_pending = false;
    // An unchanged path keeps its watches; if a save replaced the file, OnWatched puts the file's
    // watch back.
    if (path != m_path)
        Watch(path);
}

// The file and its folder: a replacing rename (as every careful writer
// saves, this program too) gives the name another file, which only the
// folder's watch sees.
void OutsideChanges::Watch(const QString& path)
{
    // Qt warns when removePaths gets an empty list, hence the two checks.
    if (!m_watcher.files().isEmpty())
        m_watcher.removePaths(m_watcher.files());
    if (!m_watcher.directories().isEmpty())
        m_watcher.removePaths(m_watcher.directories());
    m_path = path;
    // A document without a file leaves nothing watched and m_path empty, which OnWatched and
    // MayOverwrite test for.
    if (path.isEmpty())
        return;
    m_watcher.addPath(QFileInfo(path).absolutePath());
    m_watcher.addPath(path);
}

void OutsideChanges::OnWatched()
{
    if (m_path.isEmpty())
        return;
    if (!m_watcher.files().contains(m_path) && QFileInfo::exists(m_path))
        m_watcher.addPath(m_path); // replaced: the watch follows the new file
    const FileStamp now = ReadFileStamp(ToCoreText(m_path));
    // The folder's watch also reports other files coming and going; those leave this stamp as it
    // was and end here.
    if (now == m_known || now == m_asked)
        return;
    m_pending = true;
    // The timer lets the watcher's signal return before a question opens. In an inactive window
    // the flag waits for the next activation.
    if (m_window.isActiveWindow())
        QTimer::singleShot(0, this, &OutsideChanges::OnWindowActivated);
}

void OutsideChanges::OnWindowActivated()
{
    if (m_pending)
        DialogWait::Run(&m_window, [this] { Ask(); });
}

void OutsideChanges::Ask()
{
    // Tested again here, so a question already asked or a Follow since then ends it.
    if (!m_pending)
        return;
    m_pending = false;
    const FileStamp now = ReadFileStamp(ToCoreText(m_path));
    if (now == m_known || now == m_asked)
        return;
    // Set before the prompt opens: signals for this same state do not ask twice, while a further
    // change has another stamp and does.
    m_asked = now;
    const QString name = FromCoreText(m_document.GetTitle());
    CMessageBoxPrompt prompt(&m_window);
    if (!now.exists) {
        prompt.Show(QMessageBox::Warning,
                    QStringLiteral("%1 has been removed or renamed by another program. The window keeps its "
                                   "version; Save writes it again.")
                        .arg(name),
                    QMessageBox::Ok);
        return;
    }
    QString text = QStringLiteral("%1 has been changed by another program. Reload it?").arg(name);
    const bool modified = m_document.IsModified();
    if (modified)
        text += QStringLiteral("\n\nReloading loses the changes made here since it was last saved.");
    // Enter never throws unsaved changes away.
    const auto answer = prompt.Show(
        QMessageBox::Question, text, QMessageBox::Yes | QMessageBox::No, modified ? QMessageBox::No : QMessageBox::Yes,
        {{QMessageBox::Yes, QStringLiteral("Reload")}, {QMessageBox::No, QStringLiteral("Keep")}});
    if (answer == QMessageBox::Yes)
        emit reloadRequested();
}

bool OutsideChanges::MayOverwrite(const QString& path)
{
    // Only the watched file is compared; a save under another name passes.
    if (path != m_path || m_path.isEmpty())
        return true;
    const FileStamp now = ReadFileStamp(ToCoreText(path));
    // A file that is gone has nothing to lose, so the save may write it again.
    if (!now.exists || now == m_known)
        return true;
    const QString text = QStringLiteral("%1 has been changed by another program since Slidewright read it.\n"
                                        "Do you want to replace it with the window's version?")
                             .arg(FromCoreText(m_document.GetTitle()));
    return CMessageBoxPrompt(&m_window).Show(QMessageBox::Warning, text, QMessageBox::Yes | QMessageBox::No,
                                             QMessageBox::No) == QMessageBox::Yes;
}
