/*
 * Opens the three settings dialogs. Script and Durations work on the profile alone, while Player
 * edits the document: it fills a copy of the player settings, lets the dialog change it, tests the
 * result on a copy of the document and only then pushes an edit to the history. The size taken
 * from a picture reaches the document by that path alone.
 */
#include "app/SettingsCommands.h"

#include "base/ui/CoreText.h"
#include "base/ui/MessageBoxPrompt.h"
#include "base/ui/UiHooks.h"
#include "editor/CommandTable.h"
#include "editor/EditHistory.h"
#include "editor/edits/SetPlayerEdit.h"
#include "model/DocumentCopy.h"
#include "model/RecordKind.h"
#include "model/SlidewrightDoc.h"
#include "pictures/PictureSize.h"
#include "script/PlayerDefaults.h"
#include "script/ui/DefaultDurationsDialog.h"
#include "script/ui/PlayerAttributesDialog.h"
#include "script/ui/ScriptOutputDialog.h"

#include <QAction>

SettingsCommands::SettingsCommands(CSlidewrightDoc& document, EditHistory& history, Profile& profile, QWidget* window)
    : m_document(document), m_history(history), m_profile(profile), m_window(window), m_playDim(LoadPlayDim(profile))
{
}

bool SettingsCommands::NeedsPlayerFirst() const
{
    // The profile's value is the one read at construction, so a later change to it is not seen
    // here; the document's player settings are read afresh.
    return NeedsPlayerAttributes(m_playDim, m_document.GetPlayer());
}

void SettingsCommands::SetSize(PlayerSettings& player) const
{
    // The size counts as unset when either side is 0: with 0 by 240, both sides are taken from the
    // picture.
    if (player.width != 0 && player.height != 0)
        return;
    const RecordRows& rows = m_document.GetRows();
    for (int row = 0; row < rows.GetRecordCount(); ++row) {
        if (!IsPictureKind(rows.GetRowKind(row)))
            continue;
        // Only the first picture counts, whether its size is read or not.
        int width = 0;
        int height = 0;
        // The player is touched only on success, so an unreadable picture leaves the size as it
        // was.
        if (GetPictureSize(rows.GetRowReference(row), width, height)) {
            player.width = width;
            player.height = height;
        }
        return;
    }
}

int SettingsCommands::Player()
{
    PlayerSettings start = m_document.GetPlayer();
    SetSize(start);
    PlayerAttributesDialog dialog(m_profile, start, m_window);
    // Compared with the document's settings, not with the dialog's start: if the document has 0 by
    // 0 and the picture gave 640 by 480, a plain OK still makes a step.
    const int result = UiHooks::ExecDialog(dialog);
    // The picture's size is only what the dialog starts with: Cancel (or
    // Esc) leaves the document as it was.
    if (result == QDialog::Accepted && dialog.Player() != m_document.GetPlayer()) {
        // The settings go in only when the document still saves into a
        // file the reader opens.
        DocumentCopy probe = TakeDocumentCopy(m_document);
        // Tried on a copy, so a refusal needs no undoing in the document or its history.
        probe.player = dialog.Player();
        if (Result fits = CheckDocumentCopyFits(probe); !fits) {
            CMessageBoxPrompt(m_window).Show(
                QMessageBox::Warning,
                tr("The player attributes were not changed: %1.").arg(FromCoreText(fits.GetMessage())),
                QMessageBox::Ok);
            // Tells how the dialog ended, not whether the document changed: it is Accepted here
            // although no edit was pushed.
            return result;
        }
        m_history.Push(new SetPlayerEdit(m_document, dialog.Player(), tr("Player Attributes")));
        emit documentChanged();
    }
    return result;
}

void SettingsCommands::Script()
{
    ScriptOutputDialog dialog(m_profile, m_window);
    UiHooks::ExecDialog(dialog);
}

void SettingsCommands::Durations()
{
    DefaultDurationsDialog dialog(m_profile, LoadDurationSettings(m_profile), m_window);
    UiHooks::ExecDialog(dialog);
}

void ConnectSettingsCommands(const CCommandTable& table, SettingsCommands& commands)
{
    QObject::connect(table.Action(Command::SettingsPlayer), &QAction::triggered, &commands,
                     [&commands] { commands.Player(); });
    QObject::connect(table.Action(Command::SettingsScript), &QAction::triggered, &commands, &SettingsCommands::Script);
    QObject::connect(table.Action(Command::SettingsDurations), &QAction::triggered, &commands,
                     &SettingsCommands::Durations);
}
