/*
 * Compares the actions a CCommandTable makes with the static command list and with texts written
 * out by hand. Two tests walk CommandTableBegin() to CommandTableEnd(), so a command added to the
 * list is checked without a change here; the data-driven test pins the exact strings of a dozen
 * commands. Each test builds its own table, so nothing carries over from one to the next.
 */
#include "editor/CommandTable.h"

#include <QAction>
#include <QIcon>
#include <QSet>
#include <QTest>

using namespace Command;

// The table makes one action per command, with the texts and keys the
// menus, toolbars and status bar show.
class TestCommandTable : public QObject {
    Q_OBJECT

private slots:
    void oneActionPerCommand()
    {
        CCommandTable table;
        QSet<int> ids;
        for (const CommandInfo* info = CommandTableBegin(); info != CommandTableEnd(); ++info) {
            // Looked up before it is inserted; the other way round each id would count as its own
            // duplicate.
            QVERIFY2(!ids.contains(info->id), qPrintable(QString::number(info->id)));
            ids.insert(info->id);
            QAction* action = table.Action(info->id);
            // A failed QVERIFY leaves the test function, so the lines below never use a null
            // action.
            QVERIFY(action);
            QCOMPARE(action->text(), QString::fromLatin1(info->menuText));
            QCOMPARE(action->data().toInt(), info->id);
            QVERIFY(!action->toolTip().isEmpty());
            // An icon is due when the entry names one or its kind is 0 or more; other entries are
            // not checked. A pixmap is asked for because a QIcon made from a missing file is not
            // itself null.
            if (info->icon || info->kind >= 0)
                QVERIFY2(!action->icon().pixmap(16).isNull(), info->menuText);
        }
        // An id outside the list must give null from both lookups, not some other command's entry.
        QCOMPARE(table.Action(12345), nullptr);
        QCOMPARE(FindCommand(12345), nullptr);
    }

    // A key bound twice would run neither command.
    void noKeyTwice()
    {
        CCommandTable table;
        QSet<QString> keys;
        for (const CommandInfo* info = CommandTableBegin(); info != CommandTableEnd(); ++info) {
            // The set lives across the whole walk, so a key shared by two commands fails, and so
            // does a key listed twice for one command.
            for (const QKeySequence& key : table.Action(info->id)->shortcuts()) {
                // A command without keys must have an empty shortcut list, not a list holding an
                // empty sequence.
                QVERIFY2(!key.isEmpty(), info->keys);
                QVERIFY2(!keys.contains(key.toString()), qPrintable(key.toString()));
                keys.insert(key.toString());
            }
        }
    }

    void textsPromptsAndKeys_data()
    {
        QTest::addColumn<int>("command");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("statusTip");
        QTest::addColumn<QString>("toolTip");
        QTest::addColumn<QString>("keys");

        // clang-format off
        QTest::addRow("delete")     << int(EditDelete)      << "&Delete\tDel"           << "Delete the selected record"                         << "Delete"     << "Del";
        QTest::addRow("cut")        << int(EditCut)         << "Cu&t\tCtrl+X"           << "Cut the selection and put it on the Clipboard"      << "Cut"        << "Ctrl+X, Shift+Del";
        QTest::addRow("undo")       << int(EditUndo)        << "&Undo\tCtrl+Z"          << "Undo the last action"                               << "Undo"       << "Ctrl+Z, Alt+Backspace";
        QTest::addRow("redo")       << int(EditRedo)        << "&Redo\tCtrl+Y"          << "Redo the previously undone action"                  << "Redo"       << "Ctrl+Y, Ctrl+Shift+Z";
        QTest::addRow("black")      << int(InsertBlack)     << "&Black\tCtrl+Shift+B"   << "Insert a solid black color surface"                 << "Black"      << "Ctrl+Shift+B";
        QTest::addRow("push down")  << int(InsertPushDown)  << "Push Down\tCtrl+D"      << "Insert a push down effect"                          << "Push Down"  << "Ctrl+D";
        // F7 is bound although the menu text has no tab and key after it, and the tool tip is not
        // the menu text without its ampersand. Neither can be worked out from the other columns,
        // so each is written out.
        QTest::addRow("locally")    << int(PublishLocally)  << "&Locally"               << "Publish the current RealPix presentation on the local workstation" << "Local" << "F7";
        QTest::addRow("player")     << int(SettingsPlayer)  << "&Player..."             << "Set player size,  color and bitrate parameters"     << "Player"     << "";
        QTest::addRow("play")       << int(Play)            << "Play"                   << "Play the most recently published RealPix sequence"  << "Play"       << "F5";
        QTest::addRow("preview")    << int(ViewPreview)     << "Pre&view"               << "Play the presentation from the selected record"     << "Preview"    << "Shift+F5";
        QTest::addRow("about")      << int(AppAbout)        << "&About Slidewright..."  << "Display program information, version number and copyright" << "About" << "";
        QTest::addRow("color bar")  << int(ViewColorToolbar)<< "&Color Toolbar"         << "Show or hide the color toolbar"                     << "Toggle Color Toolbar" << "";
        // clang-format on
    }

    void textsPromptsAndKeys()
    {
        QFETCH(int, command);
        QFETCH(QString, text);
        QFETCH(QString, statusTip);
        QFETCH(QString, toolTip);
        QFETCH(QString, keys);
        CCommandTable table;
        QAction* action = table.Action(command);
        QCOMPARE(action->text(), text);
        QCOMPARE(action->statusTip(), statusTip);
        QCOMPARE(action->toolTip(), toolTip);
        QStringList shown;
        // The portable form spells keys the same on each platform. The join below keeps the list's
        // order, so swapping Ctrl+X and Shift+Del would fail the cut row.
        for (const QKeySequence& key : action->shortcuts())
            shown << key.toString(QKeySequence::PortableText);
        QCOMPARE(shown.join(", "), keys);
    }

    void viewTogglesAreCheckable()
    {
        CCommandTable table;
        for (int id : {ViewMainToolbar, ViewEffectToolbar, ViewColorToolbar, ViewStatusBar})
            QVERIFY(table.Action(id)->isCheckable());
        // The counter-check: without it, a table that made each action checkable would pass.
        QVERIFY(!table.Action(EditDelete)->isCheckable());
    }
};

// Supplies main() and the application object that pixmaps need. The moc include after it is
// required because the Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(TestCommandTable)
#include "tst_CommandTable.moc"
