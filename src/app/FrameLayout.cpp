/*
 * Builds the menu bar and the toolbars from constant tables of command ids. FillMenu and
 * FillToolbar walk a table in order and add the action that the command table holds for each id,
 * so menus and toolbars make no command actions of their own. An id placed in a table here must
 * therefore have its action in the command table before the building starts.
 */
#include "app/FrameLayout.h"

#include "editor/CommandTable.h"

#include <QMenuBar>
#include <QToolBar>

#include <initializer_list>
#include <vector>

namespace {

using namespace Command;

// Entries of a menu: a command, a separator, or a submenu with its items.
constexpr int kSeparator = 0;
// The markers share the id field with real commands and are tested first, so no command may have
// the id 0, -1 or -2.
constexpr int kSubmenu = -1;
constexpr int kSubmenuEnd = -2;

// An entry written as {FileNew} leaves title null; only a kSubmenu entry needs one, and FillMenu
// reads it for no other.
struct MenuEntry {
    int id;
    const char* title = nullptr; // of a submenu
};

// The ampersand in a title marks the letter that opens the menu from the keyboard, so the letters
// should differ along the menu bar.
struct MenuLayout {
    const char* title;
    std::vector<MenuEntry> entries;
};

// clang-format off
const MenuLayout kMenus[] = {
    {"&File", {{FileNew}, {FileOpen}, {FileSave}, {FileSaveAs}, {kSeparator}, {FileProperties}, {kSeparator},
               {FilePrint}, {FilePrintPreview}, {FilePrintSetup}, {kSeparator},
               {kSubmenu, "&Export"}, {FileExportVideo}, {kSubmenuEnd}, {kSeparator},
               {FileRecent1}, {FileRecent2}, {FileRecent3}, {FileRecent4}, {kSeparator}, {AppExit}}},
    {"&Edit", {{EditUndo}, {EditRedo}, {kSeparator}, {EditCut}, {EditCopy}, {EditPaste}, {kSeparator},
               {EditDelete}, {EditDeleteAll}, {kSeparator}, {EditSelectAll}, {EditSetDuration}}},
    {"&View", {{ViewMainToolbar}, {ViewEffectToolbar}, {ViewColorToolbar}, {ViewStatusBar}, {ViewThumbnails}, {ViewPreviewPane}, {ViewTimeline}, {kSeparator},
               {ViewPicture}, {ViewScript}, {ViewPreview}}},
    {"&Insert", {{InsertPicture},
                 {kSubmenu, "Pale&tte Color"},
                     {InsertAqua}, {InsertBlack}, {InsertBlue}, {InsertFuchsia}, {InsertGray}, {InsertGreen},
                     {InsertLime}, {InsertMaroon}, {InsertNavy}, {InsertOlive}, {InsertPurple}, {InsertRed},
                     {InsertSilver}, {InsertTeal}, {InsertWhite}, {InsertYellow},
                 {kSubmenuEnd},
                 {InsertCustomColor}, {kSeparator},
                 {InsertCrossFade}, {InsertFadeIn}, {InsertFadeOut}, {kSeparator},
                 {InsertWipeRight}, {InsertWipeLeft}, {InsertWipeUp}, {InsertWipeDown}, {kSeparator},
                 {InsertPushRight}, {InsertPushLeft}, {InsertPushUp}, {InsertPushDown}, {kSeparator},
                 {InsertAnimate}, {kSeparator},
                 {InsertTransitions}}},
    {"&Tools", {{kSubmenu, "&Publish"}, {PublishLocally}, {PublishRemotely}, {PublishWeb}, {kSubmenuEnd},
                {Convert}, {kSeparator}, {Play}}},
    {"&Settings", {{SettingsPlayer}, {SettingsScript}, {SettingsEncoder}, {kSeparator}, {SettingsDurations},
                   {kSeparator}, {SettingsPreferences}}},
    {"&Help", {{AppAbout}}},
};

// These lists stay at namespace scope because an initializer_list does not own its elements: the
// layouts in FillToolbar copy only the list, and the ids must outlive that copy.
const std::initializer_list<int> kMainButtons = {
    FileNew, FileOpen, FileSave, kSeparator, FilePrint, kSeparator, EditDelete, EditCut, EditCopy, EditPaste,
    kSeparator, PublishLocally, PublishRemotely, kSeparator, ViewScript, Play, kSeparator, AppAbout};
const std::initializer_list<int> kColorButtons = {
    InsertPicture, kSeparator, InsertCustomColor, kSeparator, InsertBlack, InsertWhite, InsertGray, InsertSilver,
    InsertMaroon, InsertRed, InsertOlive, InsertYellow, InsertGreen, InsertLime, InsertTeal, InsertAqua,
    InsertNavy, InsertBlue, InsertPurple, InsertFuchsia};
const std::initializer_list<int> kEffectButtons = {
    InsertFadeIn, InsertFadeOut, InsertCrossFade, kSeparator, InsertWipeRight, InsertWipeLeft, InsertWipeUp,
    InsertWipeDown, kSeparator, InsertPushRight, InsertPushLeft, InsertPushUp, InsertPushDown, kSeparator,
    InsertAnimate};
// clang-format on

void FillMenu(QMenu& top, const MenuLayout& item, const CCommandTable& commands)
{
    // This is where the next entry goes. kSubmenu moves it into a new menu under top and
    // kSubmenuEnd moves it back, so submenus are one level deep. In the Insert menu the sixteen
    // colors land in the palette submenu, and InsertCustomColor is again added to Insert itself.
    // Without the end marker the rest of the menu would go into the submenu.
    QMenu* menu = &top;
    for (const MenuEntry& entry : item.entries) {
        if (entry.id == kSeparator)
            menu->addSeparator();
        else if (entry.id == kSubmenu)
            menu = top.addMenu(QString::fromLatin1(entry.title));
        else if (entry.id == kSubmenuEnd)
            menu = &top;
        else
            menu->addAction(commands.Action(entry.id));
    }
}

} // namespace

// Menus appear in the order of kMenus, and the menu bar owns each one it adds.
void BuildMenus(QMenuBar& menuBar, const CCommandTable& commands)
{
    for (const MenuLayout& item : kMenus)
        FillMenu(*menuBar.addMenu(QString::fromLatin1(item.title)), item, commands);
}

void FillToolbar(QToolBar& toolbar, FrameToolbar which, const CCommandTable& commands)
{
    struct Layout {
        const char* name;
        const char* title;
        std::initializer_list<int> buttons;
    };
    // The value of FrameToolbar is the index here, so the order must match that enumeration: 0
    // gives the main, 1 the effect and 2 the color buttons.
    static const Layout kLayouts[] = {{"MainToolbar", "Menu Toolbar", kMainButtons},
                                      {"EffectToolbar", "Effect Toolbar", kEffectButtons},
                                      {"ColorToolbar", "Color Toolbar", kColorButtons}};
    const Layout& layout = kLayouts[int(which)];
    // QMainWindow recognizes toolbars by object name when it saves and restores its state, so
    // these names must stay unique and should not change with the visible titles.
    toolbar.setObjectName(QString::fromLatin1(layout.name));
    toolbar.setWindowTitle(QString::fromLatin1(layout.title));
    // Nothing is cleared first, so the toolbar is expected to be empty.
    for (int id : layout.buttons) {
        if (id == kSeparator)
            toolbar.addSeparator();
        else
            toolbar.addAction(commands.Action(id));
    }
}
