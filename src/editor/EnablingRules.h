#pragma once

class CSlidewrightDoc;

// The facts the enabling rules read, gathered once per update.
struct EditorState {
    int rowCount = 1;     // records plus the end mark
    int currentRow = -1;  // -1 for none
    int currentKind = 63; // GetRowKind of the current row (63 for none)
    // Record rows of the list's selection; -1 while the selection is the
    // current row alone (as ReadEditorState reads a document).
    int selectedRecords = -1;
    bool hasPathName = false;
    bool publishedScriptExists = false; // the document's last local script is there
    bool metafileExists = false;        // the .ram file Play opens is there
    bool canPaste = false;              // the clipboard holds something to paste
    int recentFileCount = 0;            // entries of the recent-file list
    bool canUndo = false;               // the edit history has a step to undo
    bool canRedo = false;               // ... and one to redo
};

// The facts of a document and its rows. canPaste (the clipboard),
// recentFileCount and the edit history's canUndo and canRedo are the
// caller's to fill in.
EditorState ReadEditorState(const CSlidewrightDoc& document, bool canPaste = false);

// Whether the command may run now. The one place every rule lives: the main
// window sets every action from it, so a disabled command runs neither from
// a menu, a toolbar button nor a key.
bool IsCommandEnabled(int id, const EditorState& state);
