/*
 * Runs one remote publishing from the first question to the offer to open the page. The publisher,
 * its feedback and the dialog live on the stack of PublishRemotely, and m_dialog points to the
 * dialog only while it is executed, which is how StopBeforeClose reaches a run from inside the
 * dialog's event loop. Row stamps change at two points, after a stopped run and at the finish, and
 * both go through WriteStampsAsStep so that they can be undone.
 */
#include "app/RemoteCommands.h"

#include "base/ui/CoreText.h"
#include "base/ui/DesktopLauncher.h"
#include "base/ui/MessageBoxPrompt.h"
#include "base/ui/UiHooks.h"
#include "editor/CommandTable.h"
#include "editor/EditHistory.h"
#include "editor/edits/SetRowStampsEdit.h"
#include "model/SlidewrightDoc.h"
#include "publish/DocumentPublishing.h"
#include "publish/RemotePublisher.h"
#include "publish/ui/QueuedFeedback.h"
#include "publish/ui/RemotePublishDialog.h"

#include <QAction>
#include <QMessageBox>

namespace {

constexpr const char* kStampsStep = "Publish Remotely";
constexpr const char* kStopQuestion = "Pictures are being sent to the server.\n\nStop sending them and close?";

// Runs `write` (which may give rows new stamps) and keeps what it changed
// as one step of the history.
template <typename Write> void WriteStampsAsStep(RecordRows& rows, EditHistory& history, Write write)
{
    // Read before write() runs, since afterwards the old stamps could not be told from the new
    // ones.
    std::vector<std::uint32_t> before = SetRowStampsEdit::ReadStamps(rows);
    write();
    auto edit = SetRowStampsEdit::TakeBack(rows, std::move(before), QString::fromLatin1(kStampsStep));
    // A run that changed no stamp leaves no empty step in the history; otherwise release() hands
    // the edit over to it.
    if (edit->HasChanges())
        history.Push(edit.release());
}

} // namespace

RemoteCommands::RemoteCommands(CSlidewrightDoc& document, EditHistory& history, Profile& profile, QWidget* window)
    : m_document(document), m_history(history), m_profile(profile), m_window(window)
{
}

RemoteCommands::~RemoteCommands() = default;

void RemoteCommands::PublishRemotely()
{
    if (m_firstStep && !m_firstStep())
        return;
    CMessageBoxPrompt windowPrompt(m_window);
    QueuedFeedback feedback;
    DocumentPublishing document(m_document);
    // Used on the window's thread only: each run is a job with its own copy.
    CRemotePublisher publisher(document, m_profile, windowPrompt, feedback, m_passwords);
    if (!publisher.Prepare())
        return;

    // The handler below refers to the publisher and rows of this call, which is sound because its
    // sender, the dialog, is destroyed before them.
    RemotePublishDialog dialog(publisher, m_profile, m_passwords, feedback, windowPrompt, m_window);
    RecordRows& rows = m_document.GetRows();
    // A stopped run keeps the stamps of what it sent, whatever the dialog's end.
    connect(&dialog, &RemotePublishDialog::runStopped, this,
            [&] { WriteStampsAsStep(rows, m_history, [&] { publisher.KeepSentStamps(); }); });
    m_dialog = &dialog;
    const bool ok = UiHooks::ExecDialog(dialog) == QDialog::Accepted;
    // No transfer may still be running when Finish works on the rows, however the dialog was
    // closed.
    dialog.StopAndWait();
    m_dialog = nullptr;

    // Finish is called after a cancelled dialog too, with ok false, and its result is checked in
    // both cases. The page is offered only when the dialog was accepted and Finish succeeded.
    WriteStampsAsStep(rows, m_history, [&] { publisher.Finish(ok); });
    if (!publisher.GetFinishResult())
        windowPrompt.ShowError(publisher.GetFinishResult().GetMessage());
    else if (ok)
        OfferToOpen(publisher.GetPageAddress());
}

void RemoteCommands::OfferToOpen(const std::string& address)
{
    // The address is a URL, ASCII after its encoding.
    const QMessageBox::StandardButton answer = CMessageBoxPrompt(m_window).Show(
        QMessageBox::Information, QStringLiteral("Published to\n%1").arg(QString::fromStdString(address)),
        QMessageBox::Open | QMessageBox::Ok, QMessageBox::Ok);
    if (answer != QMessageBox::Open)
        return;
    CDesktopLauncher desktop;
    FileLauncher& launcher = m_launcher ? *m_launcher : desktop;
    launcher.OpenLink(address);
}

bool RemoteCommands::StopBeforeClose()
{
    // Without a run there is nothing to lose, so the window may close without a question.
    if (!m_dialog || !m_dialog->IsRunning())
        return true;
    CMessageBoxPrompt prompt(m_window);
    if (!prompt.AskYesNo(kStopQuestion))
        return false;
    // Stop first, then reject: that ends ExecDialog, and PublishRemotely goes on with ok false.
    m_dialog->StopAndWait();
    m_dialog->reject();
    return true;
}

void ConnectRemoteCommands(const CCommandTable& table, RemoteCommands& commands)
{
    QObject::connect(table.Action(Command::PublishRemotely), &QAction::triggered, &commands,
                     &RemoteCommands::PublishRemotely);
}
