/*
 * Turns a constant table of commands into QActions, so that menus, keys and toolbars can share one
 * object per command. Building a CCommandTable walks the rows in order: MakeAction splits the
 * packed strings of a row into menu text, shortcuts, status tip and tooltip and picks an icon, and
 * the result is filed under the command's number. Action hands these objects out, while
 * FindCommand and the begin and end functions give the plain rows. The rows are shared by all
 * instances, but the actions belong to the instance that made them. A new command needs a number
 * in the enum and a row here.
 */
#include "editor/CommandTable.h"

#include "list/KindIcons.h"
#include "model/RecordKind.h"

#include <QAction>
#include <QIcon>
#include <QKeySequence>

#include <iterator>

namespace {

using namespace Command;
namespace K = RecordKind;

// clang-format off
const CommandInfo kCommands[] = {
    // id                  menu text                         keys                       prompt                                                                              icon              kind                    checkable
    {FileNew,             "&New\tCtrl+N",                   "Ctrl+N",                  "Create a new document\nNew",                                                       "new",            -1,                     false},
    {FileOpen,            "&Open...\tCtrl+O",               "Ctrl+O",                  "Open an existing document\nOpen",                                                  "open",           -1,                     false},
    {FileSave,            "&Save\tCtrl+S",                  "Ctrl+S",                  "Save the active document\nSave",                                                   "save",           -1,                     false},
    {FileSaveAs,          "Save &As...",                    "",                        "Save the active document with a new name\nSave As",                                nullptr,          -1,                     false},
    {FileProperties,      "Propert&ies...",                 "",                        "View and edit document summary info\nProperties",                                  nullptr,          -1,                     false},
    {FilePrint,           "&Print...\tCtrl+P",              "Ctrl+P",                  "Print the active document\nPrint",                                                 "print",          -1,                     false},
    {FilePrintPreview,    "Print Pre&view",                 "",                        "Display full pages\nPrint Preview",                                                nullptr,          -1,                     false},
    {FilePrintSetup,      "P&rint Setup...",                "",                        "Change the printer and printing options\nPrint Setup",                             nullptr,          -1,                     false},
    {FileExportVideo,     "&Video...",                      "",                        "Write the presentation as a video file (MP4, WebM or GIF)\nExport Video",          nullptr,          -1,                     false},
    {FileRecent1,         "Recent File",                    "",                        "Open this document",                                                               nullptr,          -1,                     false},
    {FileRecent2,         "Recent File",                    "",                        "Open this document",                                                               nullptr,          -1,                     false},
    {FileRecent3,         "Recent File",                    "",                        "Open this document",                                                               nullptr,          -1,                     false},
    {FileRecent4,         "Recent File",                    "",                        "Open this document",                                                               nullptr,          -1,                     false},
    {AppExit,             "E&xit",                          "",                        "Quit the application; prompts to save documents\nExit",                            nullptr,          -1,                     false},

    {EditUndo,            "&Undo\tCtrl+Z",                  "Ctrl+Z; Alt+Backspace",   "Undo the last action\nUndo",                                                       nullptr,          -1,                     false},
    {EditRedo,            "&Redo\tCtrl+Y",                  "Ctrl+Y; Ctrl+Shift+Z",    "Redo the previously undone action\nRedo",                                          nullptr,          -1,                     false},
    {EditCut,             "Cu&t\tCtrl+X",                   "Ctrl+X; Shift+Del",       "Cut the selection and put it on the Clipboard\nCut",                               "cut",            -1,                     false},
    {EditCopy,            "&Copy\tCtrl+C",                  "Ctrl+C; Ctrl+Ins",        "Copy the selection and put it on the Clipboard\nCopy",                             "copy",           -1,                     false},
    {EditPaste,           "&Paste\tCtrl+V",                 "Ctrl+V; Shift+Ins",       "Insert Clipboard contents\nPaste",                                                 "paste",          -1,                     false},
    {EditDelete,          "&Delete\tDel",                   "Del",                     "Delete the selected record\nDelete",                                               "delete",         -1,                     false},
    {EditDeleteAll,       "Delete &All\tCtrl+Del",          "Ctrl+Del",                "Delete every record of the presentation\nDelete All",                              nullptr,          -1,                     false},
    {EditSelectAll,       "Select &All\tCtrl+A",            "Ctrl+A",                  "Select every record of the presentation\nSelect All",                              nullptr,          -1,                     false},
    {EditSetDuration,     "Set &Duration...\tCtrl+E",       "Ctrl+E",                  "Give every selected record the same duration\nSet Duration",                      nullptr,          -1,                     false},
    // No menu item: Enter and a double click on the list run it (the list
    // handles both keys itself, so no shortcut steals Enter from it).
    {EditRecord,          "Edit Record",                    "",                        "Edit the selected record\nEdit",                                                   nullptr,          -1,                     false},

    {ViewMainToolbar,     "&Menu Toolbar",                  "",                        "Show or hide the menu toolbar\nToggle Menu Toolbar",                               nullptr,          -1,                     true},
    {ViewEffectToolbar,   "&Effect Toolbar",                "",                        "Show or hide the effect toolbar\nToggle Effect Toolbar",                           nullptr,          -1,                     true},
    {ViewColorToolbar,    "&Color Toolbar",                 "",                        "Show or hide the color toolbar\nToggle Color Toolbar",                             nullptr,          -1,                     true},
    {ViewStatusBar,       "&Status Bar",                    "",                        "Show or hide the status bar\nToggle Status Bar",                                   nullptr,          -1,                     true},
    {ViewThumbnails,      "&Thumbnails",                    "",                        "Show the pictures in the list as thumbnails\nToggle Thumbnails",                   nullptr,          -1,                     true},
    {ViewPicture,         "&Picture",                       "",                        "Open the selected picture in the picture viewer\nView Picture",                    nullptr,          K::JpegPicture,         false},
    {ViewScript,          "Scri&pt",                        "",                        "View the locally published RealPix Script\nView Script",                           "view-script",    -1,                     false},
    {ViewPreview,         "Pre&view",                       "Shift+F5",                "Play the presentation from the selected record\nPreview",                          "play",           -1,                     false},
    {ViewPreviewPane,     "Pre&view Pane",                  "",                        "Show or hide the preview of the selected record\nToggle Preview Pane",            nullptr,          -1,                     true},
    {ViewTimeline,        "&Timeline\tF8",                  "F8",                      "Show or hide the presentation along time\nToggle Timeline",                       nullptr,          -1,                     true},

    {InsertPicture,       "&Picture\tCtrl+Shift+P",         "Ctrl+Shift+P",            "Insert a JPEG, GIF or PNG formatted picture\nPicture",                             nullptr,          K::JpegPicture,         false},
    {InsertAqua,          "&Aqua",                          "",                        "Insert a solid aqua color surface\nAqua",                                          nullptr,          16,                     false},
    {InsertBlack,         "&Black\tCtrl+Shift+B",           "Ctrl+Shift+B",            "Insert a solid black color surface\nBlack",                                        nullptr,          5,                      false},
    {InsertBlue,          "Bl&ue",                          "",                        "Insert a solid blue color surface\nBlue",                                          nullptr,          18,                     false},
    {InsertFuchsia,       "&Fuchsia",                       "",                        "Insert a solid fuchsia color surface\nFuchsia",                                    nullptr,          20,                     false},
    {InsertGray,          "&Gray",                          "",                        "Insert a solid gray color surface\nGray",                                          nullptr,          7,                      false},
    {InsertGreen,         "Gr&een",                         "",                        "Insert a solid green color surface\nGreen",                                        nullptr,          13,                     false},
    {InsertLime,          "&Lime",                          "",                        "Insert a solid lime color surface\nLime",                                          nullptr,          14,                     false},
    {InsertMaroon,        "&Maroon",                        "",                        "Insert a solid maroon color surface\nMaroon",                                      nullptr,          9,                      false},
    {InsertNavy,          "&Navy",                          "",                        "Insert a solid navy color surface\nNavy",                                          nullptr,          17,                     false},
    {InsertOlive,         "&Olive",                         "",                        "Insert a solid olive color surface\nOlive",                                        nullptr,          11,                     false},
    {InsertPurple,        "&Purple",                        "",                        "Insert a solid purple color surface\nPurple",                                      nullptr,          19,                     false},
    {InsertRed,           "&Red",                           "",                        "Insert a solid red color surface\nRed",                                            nullptr,          10,                     false},
    {InsertSilver,        "&Silver",                        "",                        "Insert a solid silver color surface\nSilver",                                      nullptr,          8,                      false},
    {InsertTeal,          "&Teal",                          "",                        "Insert a solid teal color surface\nTeal",                                          nullptr,          15,                     false},
    {InsertWhite,         "&White",                         "",                        "Insert a solid white color surface\nWhite",                                        nullptr,          6,                      false},
    {InsertYellow,        "&Yellow",                        "",                        "Insert a solid yellow color surface\nYellow",                                      nullptr,          12,                     false},
    {InsertCustomColor,   "&Custom Color...",               "",                        "Insert a solid custom color surface from a 24 bit color palette\nCustom",          nullptr,          K::CustomColor,         false},
    {InsertCrossFade,     "&Cross Fade\tCtrl+Shift+C",      "Ctrl+Shift+C",            "Insert a cross fade effect\nCross Fade",                                           nullptr,          K::CrossFade,           false},
    {InsertFadeIn,        "Fade &In\tCtrl+Shift+I",         "Ctrl+Shift+I",            "Insert a fade in effect\nFade In",                                                 nullptr,          K::FadeIn,              false},
    {InsertFadeOut,       "Fade &Out\tCtrl+Shift+O",        "Ctrl+Shift+O",            "Insert a fade out effect\nFade Out",                                               nullptr,          K::FadeOut,             false},
    {InsertWipeRight,     "Wipe &Right\tCtrl+Shift+R",      "Ctrl+Shift+R",            "Insert a wipe right effect\nWipe Right",                                           nullptr,          K::WipeRight,           false},
    {InsertWipeLeft,      "Wipe &Left\tCtrl+Shift+L",       "Ctrl+Shift+L",            "Insert a wipe left effect\nWipe Left",                                             nullptr,          K::WipeLeft,            false},
    {InsertWipeUp,        "Wipe &Up\tCtrl+Shift+U",         "Ctrl+Shift+U",            "Insert a wipe up effect\nWipe Up",                                                 nullptr,          K::WipeUp,              false},
    {InsertWipeDown,      "Wipe &Down\tCtrl+Shift+D",       "Ctrl+Shift+D",            "Insert a wipe down effect\nWipe Down",                                             nullptr,          K::WipeDown,            false},
    {InsertPushRight,     "Push Right\tCtrl+R",             "Ctrl+R",                  "Insert a push right effect\nPush Right",                                           nullptr,          K::PushRight,           false},
    {InsertPushLeft,      "Push Left\tCtrl+L",              "Ctrl+L",                  "Insert a push left effect\nPush Left",                                             nullptr,          K::PushLeft,            false},
    {InsertPushUp,        "Push Up\tCtrl+U",                "Ctrl+U",                  "Insert a push up effect\nPush Up",                                                 nullptr,          K::PushUp,              false},
    {InsertPushDown,      "Push Down\tCtrl+D",              "Ctrl+D",                  "Insert a push down effect\nPush Down",                                             nullptr,          K::PushDown,            false},
    {InsertAnimate,       "Animate\tCtrl+Shift+A",          "Ctrl+Shift+A",            "Insert an animation effect\nAnimate",                                              nullptr,          K::Animate,             false},

    {InsertTransitions,   "&Transitions Between Pictures...\tCtrl+T", "Ctrl+T",      "Insert an effect between every two pictures that have none between them\nTransitions", nullptr, K::CrossFade,        false},

    {PublishLocally,      "&Locally",                       "F7",                      "Publish the current RealPix presentation on the local workstation\nLocal",        "publish-local",  -1,                     false},
    {PublishRemotely,     "&Remotely",                      "Ctrl+F7",                 "Publish the current RealPix presentation on the Internet\nInternet",              "publish-remote", -1,                     false},
    {PublishWeb,          "&Web Page...",                   "Shift+F7",                "Publish the current RealPix presentation as a web page that plays in a browser\nWeb Page", nullptr,  -1,                     false},
    {Convert,             "&Convert...",                    "",                        "Convert a 24-bit Windows bitmap into a RealPix compatible format.\nConvert",      nullptr,          -1,                     false},
    // F5 plays the last publication (in our own player where the desktop
    // has none for .ram files); Shift+F5 previews the rows as they are.
    {Play,                "Play",                           "F5",                      "Play the most recently published RealPix sequence",                               "play",           -1,                     false},

    {SettingsPlayer,      "&Player...",                     "",                        "Set player size,  color and bitrate parameters",                                  nullptr,          -1,                     false},
    {SettingsScript,      "&Script...",                     "",                        "Setup defaults for RealPix script output",                                        nullptr,          -1,                     false},
    {SettingsEncoder,     "&Encoder...",                    "",                        "Set encoder server, port and authentication parameters",                          nullptr,          -1,                     false},
    {SettingsDurations,   "&Durations...",                  "",                        "Setup default values for all duration parameters",                                nullptr,          -1,                     false},
    {SettingsPreferences, "P&references...",                "",                        "Set preferred time format",                                                       nullptr,          -1,                     false},

    {AppAbout,            "&About Slidewright...",          "",                        "Display program information, version number and copyright\nAbout",                "about",          -1,                     false},
};
// clang-format on

QList<QKeySequence> ParseKeys(const char* keys)
{
    // The order of the keys is kept, and the first one matters: it is what QAction::shortcut()
    // returns. "Ctrl+Z; Alt+Backspace" gives two sequences, Ctrl+Z first.
    QList<QKeySequence> sequences;
    // The separator is the semicolon and the space together; with the space left out, two keys
    // would stay in one piece. Skipping empty parts makes an empty key string give an empty list,
    // where a plain split would give one empty part and so one empty sequence. PortableText reads
    // the key names in Qt's fixed form, whatever the language of the user interface.
    for (const QString& key : QString::fromLatin1(keys).split(QStringLiteral("; "), Qt::SkipEmptyParts))
        sequences.append(QKeySequence(key, QKeySequence::PortableText));
    return sequences;
}

// The menu text without its key and mnemonic: "&Delete\tDel" -> "Delete".
QString PlainText(const QString& menuText)
{
    // Section 0 to 0 is everything before the first tab, or the whole text if there is no tab.
    QString text = menuText.section(QLatin1Char('\t'), 0, 0);
    // Removes each ampersand, not just the one before the mnemonic, so a doubled one, which a menu
    // shows as a literal "&", would vanish here as well.
    text.remove(QLatin1Char('&'));
    // The test looks at the end of the text, so the key has to be gone by now: "&Open...\tCtrl+O"
    // becomes "&Open...", then "Open...", then "Open". With the key still in place the text would
    // end in "Ctrl+O" and keep its dots.
    if (text.endsWith(QLatin1String("...")))
        text.chop(3);
    return text;
}

// A named icon wins over the icon of a kind. View Script has the name "view-script" and loads
// ":/commands/view-script.svg"; Insert Black has no name but kind 5, so it gets the icon of that
// kind; Save As has neither and gets a null QIcon, which shows as no icon.
QIcon IconFor(const CommandInfo& info)
{
    // Only the pointer is tested, so a command without an icon of its own needs nullptr in its
    // row; an empty string would lead to the path ":/commands/.svg".
    if (info.icon)
        return QIcon(QStringLiteral(":/commands/%1.svg").arg(QLatin1String(info.icon)));
    // -1 stands for no kind. The test is for 0 and above, so kind 0 would count as a real one.
    return info.kind >= 0 ? KindIcon(info.kind) : QIcon();
}

// The action comes out enabled, unchecked and unconnected, with parent as its owner. Its shortcuts
// work only once it has been added to a widget, menu or toolbar. A key given in two rows would be
// ambiguous to Qt, which then triggers neither action while both are enabled.
QAction* MakeAction(const CommandInfo& info, QObject* parent)
{
    auto* action = new QAction(parent);
    // Latin-1 turns each byte into one character, so the texts of the table have to stay within
    // that set; a letter stored as two UTF-8 bytes would show as two wrong characters.
    const QString menuText = QString::fromLatin1(info.menuText);
    const QString prompt = QString::fromLatin1(info.prompt);
    // The text keeps its tab, because QMenu draws what follows it in the key column. That part is
    // display only: the keys that work come from info.keys, so a new shortcut has to be entered in
    // both places. For a row with a key but no tab, such as "Pre&view" with Shift+F5, QMenu adds
    // the first shortcut itself.
    action->setText(menuText);
    // New becomes "command57600", a name by which findChild can reach the action. It is built from
    // the number, so renumbering a command also renames its action.
    action->setObjectName(QStringLiteral("command%1").arg(info.id));
    // Lets a slot that serves several actions tell which command was triggered, by reading
    // data().toInt().
    action->setData(info.id);
    action->setShortcuts(ParseKeys(info.keys));
    // Section 0 to 0 is the part before the first newline, and section 1 below runs from there to
    // the end. The prompt of Cut ends in "\nCut", so the sentence goes to the status bar and "Cut"
    // to the tooltip. Without a newline the first section is the whole prompt and the second is
    // empty.
    action->setStatusTip(prompt.section(QLatin1Char('\n'), 0, 0));
    const QString tip = prompt.section(QLatin1Char('\n'), 1);
    // Rows whose prompt has no newline fall back to the menu text: Play gets the tooltip "Play",
    // and "&Player..." gives "Player".
    action->setToolTip(tip.isEmpty() ? PlainText(menuText) : tip);
    // Tool buttons that show text take it from here, so it must not carry the tab, the key or the
    // ampersand that the menu text has.
    action->setIconText(PlainText(menuText));
    action->setIcon(IconFor(info));
    // A checkable action flips its own check mark before it emits triggered(bool), so a handler
    // receives the new state. It starts unchecked, and the owner has to set it to match whether
    // its bar is shown at the start.
    action->setCheckable(info.checkable);
    return action;
}

} // namespace

// The rows have static storage, so pointers to them stay valid for the whole run and are not freed
// by the caller.
const CommandInfo* CommandTableBegin()
{
    return std::begin(kCommands);
}

// Points one past the last row, as in a standard range: a loop stops when it gets here and must
// not read through it. The table has no closing row; the end follows from the size of the array,
// so added rows are covered without a change here.
const CommandInfo* CommandTableEnd()
{
    return std::end(kCommands);
}

// Searches from the top, because the rows stand in menu order and are not sorted by number: New is
// 57600 and Properties, further down, is 32810. Looking up 57603 passes New and Open and returns
// the row of Save. The result points into the table itself and is not a copy.
const CommandInfo* FindCommand(int id)
{
    for (const CommandInfo& info : kCommands) {
        if (info.id == id)
            return &info;
    }
    return nullptr;
}

// Makes every action at once, so Action can answer for each row as soon as the constructor is
// done. The application object has to exist before this, since actions with shortcuts depend on
// it. The actions are children of this object and are deleted with it, which is why the map can
// hold bare pointers and no destructor is needed.
CCommandTable::CCommandTable(QObject* parent) : QObject(parent)
{
    // The icons are compiled into a static library: pull them in.
    Q_INIT_RESOURCE(commands);
    // Runs after the icons are registered, since MakeAction builds icons from ":/commands/" paths.
    // Each number may stand in one row only: with a repeated one, the later action would replace
    // the earlier in the map, while the earlier would live on as a child and FindCommand would
    // still return the first row.
    for (const CommandInfo& info : kCommands)
        m_actions[info.id] = MakeAction(info, this);
}

// Returns the same object on each call, so enabling or checking it shows in every menu and toolbar
// it was added to. It stays owned by the table: callers must not delete it or use it after the
// table is gone.
QAction* CCommandTable::Action(int id) const
{
    // Uses find because operator[] would add a null entry for an unknown number, and cannot be
    // called in a const method. A number that is in the enum but has no row gives nullptr too, as
    // actions are made from the rows alone.
    auto found = m_actions.find(id);
    return found == m_actions.end() ? nullptr : found->second;
}
