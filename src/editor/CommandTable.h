#pragma once

#include <QObject>

#include <map>

class QAction;

// Every command of the editor has one number, shared by its menu item, its
// keys and its toolbar button.
namespace Command {
enum Id : int {
    // File
    FileNew = 57600,
    FileOpen = 57601,
    FileSave = 57603,
    FileSaveAs = 57604,
    FileProperties = 32810,
    FilePrint = 57607,
    FilePrintPreview = 57609,
    FilePrintSetup = 57606,
    FileExportVideo = 32850,
    FileRecent1 = 57616,
    FileRecent2 = 57617,
    FileRecent3 = 57618,
    FileRecent4 = 57619,
    AppExit = 57665,
    // Edit
    EditUndo = 57643,
    EditRedo = 57644,
    EditCut = 57635,
    EditCopy = 57634,
    EditPaste = 57637,
    EditDelete = 32779,
    EditDeleteAll = 32780,
    EditRecord = 32821,
    EditSelectAll = 57642,
    EditSetDuration = 32860,
    // View
    ViewMainToolbar = 59392,
    ViewEffectToolbar = 32818,
    ViewColorToolbar = 32817,
    ViewStatusBar = 59393,
    ViewPicture = 32832,
    ViewScript = 32830,
    ViewPreview = 32840,
    ViewThumbnails = 32851,
    ViewPreviewPane = 32841,
    ViewTimeline = 32862,
    // Insert
    InsertPicture = 32783,
    InsertCustomColor = 32786,
    InsertAqua = 32800,
    InsertBlack = 32791,
    InsertBlue = 32802,
    InsertFuchsia = 32793,
    InsertGray = 32790,
    InsertGreen = 32798,
    InsertLime = 32796,
    InsertMaroon = 32795,
    InsertNavy = 32803,
    InsertOlive = 32797,
    InsertPurple = 32799,
    InsertRed = 32794,
    InsertSilver = 32789,
    InsertTeal = 32801,
    InsertWhite = 32788,
    InsertYellow = 32792,
    InsertCrossFade = 32778,
    InsertFadeIn = 32776,
    InsertFadeOut = 32777,
    InsertWipeRight = 32806,
    InsertWipeLeft = 32807,
    InsertWipeUp = 32808,
    InsertWipeDown = 32809,
    InsertPushRight = 32811,
    InsertPushLeft = 32812,
    InsertPushUp = 32813,
    InsertPushDown = 32814,
    InsertAnimate = 32831,
    InsertTransitions = 32861,
    // Tools
    PublishLocally = 32825,
    PublishRemotely = 32820,
    PublishWeb = 32842,
    Convert = 32822,
    Play = 32829,
    // Settings
    SettingsPlayer = 32805,
    SettingsScript = 32815,
    SettingsEncoder = 32771,
    SettingsDurations = 32784,
    SettingsPreferences = 32823,
    // Help
    AppAbout = 57664,
};
} // namespace Command

// One row of the table: what the menus, keys, toolbars and status bar show.
struct CommandInfo {
    int id;
    // The menu text exactly as the menu shows it; a tab separates the key
    // shown in the menu.
    const char* menuText;
    // Keys in QKeySequence's portable form, separated by "; " (the first is
    // the one the menu shows).
    const char* keys;
    // The status-bar prompt; the text after a newline is the tooltip.
    const char* prompt;
    // A command icon (":/commands/<name>.svg"), or nullptr.
    const char* icon;
    // The record kind whose icon the command shows (for an insert command,
    // the kind it inserts), or -1.
    int kind;
    // A View toggle, shown checked while its bar is shown.
    bool checkable;
};

// The whole table in menu order, and a lookup by number (nullptr for a
// number that is no command).
const CommandInfo* CommandTableBegin();
const CommandInfo* CommandTableEnd();
const CommandInfo* FindCommand(int id);

// One QAction per command, made from the table: text, keys, status prompt,
// tooltip and icon. The owner connects them and enables them (see
// EnablingRules.h); nothing here runs a command.
class CCommandTable : public QObject {
    Q_OBJECT
public:
    explicit CCommandTable(QObject* parent = nullptr);
    // nullptr for an unknown id.
    QAction* Action(int id) const;

private:
    std::map<int, QAction*> m_actions;
};
