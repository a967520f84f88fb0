/*
 * Carries the document from the menu command to a script on disk. PublishLocally settles the
 * player attributes, gets a path from ChooseScriptFile and passes it to a LocalPublisher; Cancel
 * at either step ends the command before the publisher runs. Afterwards come the warnings, the
 * unsaved mark, documentChanged and last the outcome. The success text needs a QMainWindow for its
 * status bar; with another kind of window, success is silent.
 */
#include "app/PublishCommands.h"

#include "app/SettingsCommands.h"
#include "base/EditorSettings.h"
#include "base/UserPrompt.h"
#include "base/ui/CoreText.h"
#include "editor/CommandTable.h"
#include "editor/EditHistory.h"
#include "model/SlidewrightDoc.h"
#include "pictures/ui/ProfileFileDialog.h"
#include "publish/DocumentPublishing.h"
#include "script/LocalPublisher.h"
#include "script/ScriptSettings.h"

#include <QAction>
#include <QDialog>
#include <QMainWindow>
#include <QStatusBar>
#include <QWidget>

PublishCommands::PublishCommands(CSlidewrightDoc& document, EditHistory& history, SettingsCommands& settings,
                                 UserPrompt& prompt, Profile& profile, QWidget* window)
    : m_document(document), m_history(history), m_settings(settings), m_prompt(prompt), m_profile(profile),
      m_window(window)
{
}

QString PublishCommands::ChooseScriptFile()
{
    CProfileFileDialog dialog(m_profile, false, QStringLiteral("rp"),
                              FromCoreText(LocalPublisher::ProposeScriptName(m_document.GetTitle())),
                              QStringLiteral("RealPix Scripts (*.rp);;All Files (*)"), m_window);
    dialog.title = tr("Publish Locally");
    dialog.folder = FromCoreText(LocalPublisher::GetInitialFolder(m_document.GetPublishedScript()));
    // The folder of the last published script comes first; the one remembered in the profile
    // serves only when there is none.
    if (dialog.folder.isEmpty())
        dialog.LoadFolderSettings(FilePurpose::kExport);
    if (dialog.DoModal() != QDialog::Accepted)
        return {};
    // Reached only after the dialog was accepted, so Cancel leaves the remembered folder alone.
    dialog.SaveFolderSettings(FilePurpose::kExport);
    return dialog.GetPathName();
}

void PublishCommands::PublishLocally()
{
    // The player dialog opens only when it is needed, and anything but accepting it gives up the
    // publishing.
    if (m_settings.NeedsPlayerFirst() && m_settings.Player() != QDialog::Accepted)
        return;
    const QString path = ChooseScriptFile();
    if (path.isEmpty())
        return;
    DocumentPublishing publishing(m_document);
    // The script settings are read from the profile here, after the player dialog has had its
    // turn.
    LocalPublisher publisher(publishing, m_prompt, LoadScriptSettings(m_profile));
    // A copy, to tell after publishing whether the document's script path changed.
    const std::string before = m_document.GetPublishedScript();
    // False means the user stopped it; a failed write is reported separately by GetResult, so the
    // two are handled apart below.
    const bool ran = publisher.Publish(ToCoreText(path));
    // The script names such files, but no player shows them.
    if (!publisher.GetWarnings().empty()) {
        std::string list;
        for (const std::string& warning : publisher.GetWarnings())
            list += "\n" + warning;
        m_prompt.ShowError("The script in\n'" + ToCoreText(path) + "'\nnames files that are no pictures:\n" + list);
    }
    // The new path is no step to undo, but only saving keeps it.
    if (m_document.GetPublishedScript() != before)
        m_history.MarkUnsaved();
    // Emitted before the return below, so the window also catches up when publishing was stopped
    // or failed.
    emit documentChanged();
    if (!ran)
        return; // the user stopped at a question about a picture
    // Say what happened: what failed (the script, or the metafile beside
    // it), or where the script is.
    if (!publisher.GetResult())
        m_prompt.ShowError(publisher.GetResult().GetMessage());
    else if (auto* window = qobject_cast<QMainWindow*>(m_window))
        window->statusBar()->showMessage(tr("Published to %1").arg(path));
}

void ConnectPublishCommands(const CCommandTable& table, PublishCommands& commands)
{
    QObject::connect(table.Action(Command::PublishLocally), &QAction::triggered, &commands,
                     &PublishCommands::PublishLocally);
}
