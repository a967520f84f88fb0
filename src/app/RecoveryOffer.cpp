/*
 * Goes through the recovery folder at start and settles each copy found there. Copies past the age
 * limit are dropped before the list is read; of the rest, one whose details or document cannot be
 * read is set aside with a warning, and the others are put to the user. A recovered copy is opened
 * through the session's file commands and then adopted by RecoveryCopies, which replaces or
 * removes it from there on.
 */
#include "app/RecoveryOffer.h"

#include "app/EditorSession.h"
#include "app/FileCommands.h"
#include "app/RecoveryCopies.h"
#include "base/SilentPrompt.h"
#include "base/ui/CoreText.h"
#include "base/ui/MessageBoxPrompt.h"
#include "model/SlidewrightDoc.h"

#include <QDateTime>

#include <ctime>
#include <filesystem>

namespace {

// Whether the copy opens as a document, and if not, why.
Result CopyOpens(const std::string& path)
{
    // The trial document is thrown away, and its silent prompt keeps a failed load from showing a
    // box of its own; SetAside reports the error instead.
    SilentPrompt prompt(true);
    CSlidewrightDoc scratch(prompt);
    return scratch.OnOpenDocument(path);
}

void SetAside(const RecoveryStore& store, const std::string& name, const std::string& error, QWidget& window)
{
    std::string folder;
    const Result moved = store.SetAside(name, folder);
    QString text =
        QStringLiteral("The recovery copy %1 cannot be read: %2").arg(FromCoreText(name), FromCoreText(error));
    text += moved ? QStringLiteral("\n\nIt was kept in %1.").arg(FromCoreText(folder))
                  : QStringLiteral("\n\nIt stays where it is: %1").arg(FromCoreText(moved.GetMessage()));
    CMessageBoxPrompt(&window).Show(QMessageBox::Warning, text, QMessageBox::Ok);
}

QString DiskNote(const RecoveryInfo& info)
{
    // A document without a path has no file to compare with.
    if (info.documentPath.empty())
        return QString();
    const FileStamp now = ReadFileStamp(info.documentPath);
    const QString name = FromCoreText(info.title);
    // Tested before the general comparison, so a vanished file gets its own wording. A file
    // already missing when the copy was written is not reported as gone.
    if (info.disk.exists && !now.exists)
        return QStringLiteral("\n\n%1 is no longer on disk.").arg(name);
    if (now != info.disk)
        return QStringLiteral("\n\n%1 has changed on disk since this copy was made.").arg(name);
    return QString();
}

QString Question(const RecoveryInfo& info)
{
    const QString date = QDateTime::fromSecsSinceEpoch(info.writtenAt).toString(QStringLiteral("yyyy-MM-dd HH:mm"));
    return QStringLiteral("Slidewright found unsaved changes to %1 from %2. Recover them?")
               .arg(FromCoreText(info.title), date) +
           DiskNote(info);
}

void Offer(EditorSession& session, QWidget& window, const RecoveryStore::Entry& entry)
{
    const RecoveryStore& store = session.Recovery().Store();
    const RecoveryInfo& info = *entry.info;
    const auto answer = CMessageBoxPrompt(&window).Show(
        QMessageBox::Question, Question(info), QMessageBox::Yes | QMessageBox::Discard | QMessageBox::Cancel,
        QMessageBox::Yes,
        {{QMessageBox::Yes, QStringLiteral("Recover")}, {QMessageBox::Cancel, QStringLiteral("Later")}});
    // Later matches neither branch, so the copy stays in the folder for the next start.
    if (answer == QMessageBox::Discard) {
        store.Remove(entry.name);
    } else if (answer == QMessageBox::Yes) {
        // Adopted only after a successful opening: a cleared history removes the copy under the
        // session's name, so adopting earlier could delete the file being opened.
        if (session.File().OpenRecoveredCopy(FromCoreText(store.CopyPath(entry.name)), FromCoreText(info.documentPath),
                                             FromCoreText(info.title)))
            session.Recovery().Adopt(entry.name);
    }
}

} // namespace

void OfferRecoveryCopies(EditorSession& session, QWidget& window)
{
    const RecoveryStore& store = session.Recovery().Store();
    // 30 days make 2,592,000 seconds.
    store.DropOlderThan(static_cast<std::int64_t>(std::time(nullptr)), kRecoveryCopyDays * 24 * 60 * 60);
    for (const RecoveryStore::Entry& entry : store.List()) {
        // The session's own copy belongs to the open document and is not a leftover.
        if (entry.name == session.Recovery().CopyName())
            continue;
        if (!entry.info) {
            SetAside(store, entry.name, entry.error, window);
            continue;
        }
        if (Result opens = CopyOpens(store.CopyPath(entry.name)); !opens)
            SetAside(store, entry.name, opens.GetMessage(), window);
        else
            Offer(session, window, entry);
    }
}
