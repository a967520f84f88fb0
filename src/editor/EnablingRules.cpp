#include "editor/EnablingRules.h"

#include "editor/CommandTable.h"
#include "model/RecordKind.h"
#include "model/SlidewrightDoc.h"
#include "script/Metafile.h"
#include "script/Playback.h"

#include <algorithm>
#include <iterator>

namespace {

// Commands that are in the menus but whose handlers are not built yet: they
// stay disabled until a handler is connected and its number leaves this
// list. Encoder and Preferences have no handler by design.
constexpr int kWithoutHandler[] = {
    Command::SettingsEncoder,
    Command::SettingsPreferences,
};

bool HasHandler(int id)
{
    return std::find(std::begin(kWithoutHandler), std::end(kWithoutHandler), id) == std::end(kWithoutHandler);
}

// A current row that is a record, not the end mark.
bool HasCurrentRecord(const EditorState& state)
{
    return state.currentRow >= 0 && state.currentRow < state.rowCount - 1;
}

// A record among the selected rows (the end mark may be selected too).
bool HasSelectedRecord(const EditorState& state)
{
    return state.selectedRecords < 0 ? HasCurrentRecord(state) : state.selectedRecords > 0;
}

bool RuleAllows(int id, const EditorState& state)
{
    switch (id) {
    case Command::EditDelete:
    case Command::EditCopy:
    case Command::EditCut:
    case Command::EditSetDuration:
        return HasSelectedRecord(state);
    case Command::EditSelectAll:
        return state.rowCount > 1;
    case Command::InsertTransitions:
        return state.rowCount > 2;
    case Command::EditRecord:
        return HasCurrentRecord(state) && IsKnownKind(state.currentKind);
    case Command::EditDeleteAll:
        return state.rowCount > 1;
    case Command::EditPaste:
        return state.canPaste;
    case Command::PublishLocally:
    case Command::PublishRemotely:
    case Command::PublishWeb:
        return state.hasPathName && state.rowCount > 1;
    case Command::ViewScript:
        return state.publishedScriptExists;
    case Command::ViewPreview:
    case Command::FileExportVideo:
        return state.rowCount > 1;
    case Command::ViewPicture:
        return IsPictureKind(state.currentKind);
    case Command::Play:
        return state.metafileExists;
    case Command::FileRecent1:
    case Command::FileRecent2:
    case Command::FileRecent3:
    case Command::FileRecent4:
        return id - Command::FileRecent1 < state.recentFileCount;
    case Command::EditUndo:
        return state.canUndo;
    case Command::EditRedo:
        return state.canRedo;
    case Command::SettingsEncoder:
    case Command::SettingsPreferences:
        return false;
    default:
        // File, View toggles (the panes and the timeline among them), Insert,
        // Print, Command::Convert, the other settings, About: always.
        return true;
    }
}

} // namespace

EditorState ReadEditorState(const CSlidewrightDoc& document, bool canPaste)
{
    const RecordRows& rows = document.GetRows();
    EditorState state;
    state.rowCount = rows.GetRowCount();
    state.currentRow = rows.GetCurrentRow();
    state.currentKind = rows.GetRowKind(state.currentRow);
    state.hasPathName = !document.GetPathName().empty();
    state.publishedScriptExists = CanViewScript(document.GetPublishedScript());
    state.metafileExists = CanPlay(GetMetafilePath(document.GetPublishedScript(), document.GetPathName()));
    state.canPaste = canPaste;
    return state;
}

bool IsCommandEnabled(int id, const EditorState& state)
{
    return HasHandler(id) && RuleAllows(id, state);
}
