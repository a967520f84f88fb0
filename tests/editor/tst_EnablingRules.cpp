/*
 * Checks when the editor's commands are enabled, in two halves that meet at EditorState. A data
 * table pairs states built by hand with a command id and the expected answer, and rules() puts
 * each pair to IsCommandEnabled, so those cases need no document. The last test covers the other
 * half: it builds a real document with files in a temporary folder and looks at the facts
 * ReadEditorState draws from them. A rule that reads a new fact needs a row in the table and a
 * check in that last test.
 */
#include "editor/CommandTable.h"
#include "editor/EnablingRules.h"
#include "model/SlidewrightDoc.h"
#include "script/Metafile.h"
#include "support/RecordingPrompt.h"
#include "support/TempDir.h"

#include <QTest>

#include <filesystem>

// Lets a QVariant carry an EditorState, which the "state" column and its QFETCH rely on. It has to
// stand outside any namespace and after the full definition of the type.
Q_DECLARE_METATYPE(EditorState)

using namespace Command;

namespace {

// Rows: records plus the end mark; the current row and its kind.
EditorState Rows(int rowCount, int currentRow, int currentKind)
{
    // Facts not named here keep the defaults of EditorState. The cases below count on that:
    // "untitled: publish remotely" expects a state from Rows to have no path name.
    EditorState state;
    state.rowCount = rowCount;
    state.currentRow = currentRow;
    state.currentKind = currentKind;
    return state;
}

EditorState NewDocument()
{
    // The end mark is a row too, so one row means no records, and the current row 0 is the mark
    // itself, of kind 0.
    return Rows(1, 0, 0);
}

// The state is passed by value, so the constant handed in stays unchanged and calls can be nested
// to set several facts. Only bool members fit; counts such as recentFileCount are set by hand.
EditorState With(EditorState state, bool EditorState::*fact)
{
    state.*fact = true;
    return state;
}

} // namespace

// Every rule of the editor, one row per case.
class TestEnablingRules : public QObject {
    Q_OBJECT

private slots:
    void rules_data()
    {
        QTest::addColumn<EditorState>("state");
        // The column holds int, hence the casts in the rows: QTest wants each value streamed into
        // a row to have exactly the type of its column.
        QTest::addColumn<int>("command");
        QTest::addColumn<bool>("enabled");

        const EditorState fresh = NewDocument();
        const EditorState onRecord = Rows(3, 1, 22); // a fade in, above the end mark
        const EditorState onEnd = Rows(3, 2, 0);     // the end mark of a list of two
        // Row -1 means no current row. The kind is nonzero all the same, so a Delete rule that
        // looked at the kind and forgot the row would be caught.
        const EditorState noCurrent = Rows(3, -1, 63);
        const EditorState onUnknown = Rows(2, 0, 100); // a damaged record
        // Undo, redo and recent files are left out on purpose of this state, so it can also show
        // that none of the facts it does hold enables Undo or Redo.
        const EditorState everything =
            With(With(With(With(onRecord, &EditorState::hasPathName), &EditorState::publishedScriptExists),
                      &EditorState::metafileExists),
                 &EditorState::canPaste);

        // clang-format off
        QTest::addRow("new: delete")               << fresh      << int(EditDelete)      << false;
        QTest::addRow("new: delete all")           << fresh      << int(EditDeleteAll)   << false;
        QTest::addRow("new: edit")                 << fresh      << int(EditRecord)      << false;
        QTest::addRow("new: view picture")         << fresh      << int(ViewPicture)     << false;
        QTest::addRow("record: delete")            << onRecord   << int(EditDelete)      << true;
        QTest::addRow("record: delete all")        << onRecord   << int(EditDeleteAll)   << true;
        QTest::addRow("record: edit")              << onRecord   << int(EditRecord)      << true;
        QTest::addRow("record: view picture")      << onRecord   << int(ViewPicture)     << false;
        QTest::addRow("end: delete")               << onEnd      << int(EditDelete)      << false;
        // Delete All asks whether the list has records, not where the current row is. Three rows
        // are two records and the end mark, so it is enabled here and with no current row, while
        // Delete is refused in both.
        QTest::addRow("end: delete all")           << onEnd      << int(EditDeleteAll)   << true;
        QTest::addRow("end: edit")                 << onEnd      << int(EditRecord)      << false;
        QTest::addRow("none: delete")              << noCurrent  << int(EditDelete)      << false;
        QTest::addRow("none: edit")                << noCurrent  << int(EditRecord)      << false;
        QTest::addRow("none: view picture")        << noCurrent  << int(ViewPicture)     << false;
        QTest::addRow("none: delete all")          << noCurrent  << int(EditDeleteAll)   << true;
        // A record of unknown kind can still be removed, copied rules aside; "unknown: edit" below
        // shows that it cannot be opened.
        QTest::addRow("unknown: delete")           << onUnknown  << int(EditDelete)      << true;
        QTest::addRow("record: copy")              << onRecord   << int(EditCopy)        << true;
        QTest::addRow("record: cut")               << onRecord   << int(EditCut)         << true;
        QTest::addRow("end: copy")                 << onEnd      << int(EditCopy)        << false;
        QTest::addRow("end: cut")                  << onEnd      << int(EditCut)         << false;
        QTest::addRow("none: copy")                << noCurrent  << int(EditCopy)        << false;
        QTest::addRow("nothing to paste")          << onRecord   << int(EditPaste)       << false;
        // Pasting needs no record under the current row, so the end mark will do.
        QTest::addRow("something to paste")        << With(onEnd, &EditorState::canPaste) << int(EditPaste) << true;
        QTest::addRow("unknown: edit")             << onUnknown  << int(EditRecord)      << false;
        // Two rows with row 0 current are a single record and the end mark; only the kind changes
        // in these four cases. Kinds 1, 3 and 4 have a picture to view, kind 5 has none.
        QTest::addRow("jpeg: view picture")        << Rows(2, 0, 1)  << int(ViewPicture) << true;
        QTest::addRow("animated gif: view picture")<< Rows(2, 0, 3)  << int(ViewPicture) << true;
        QTest::addRow("png: view picture")         << Rows(2, 0, 4)  << int(ViewPicture) << true;
        QTest::addRow("black: view picture")       << Rows(2, 0, 5)  << int(ViewPicture) << false;
        QTest::addRow("new: preview")              << fresh      << int(ViewPreview)     << false;
        QTest::addRow("record: preview")           << onRecord   << int(ViewPreview)     << true;
        QTest::addRow("new: export video")         << fresh      << int(FileExportVideo) << false;
        QTest::addRow("record: export video")      << onRecord   << int(FileExportVideo) << true;
        QTest::addRow("no script: view script")    << onRecord   << int(ViewScript)      << false;
        // The published script alone decides: the document has no records here, yet the script can
        // be viewed.
        QTest::addRow("script: view script")       << With(fresh, &EditorState::publishedScriptExists) << int(ViewScript) << true;
        QTest::addRow("untitled: publish remotely") << onRecord  << int(PublishRemotely) << false;
        // Publishing needs both a path name and a record. This case has the first without the
        // second, the one before it the second without the first.
        QTest::addRow("saved, empty: publish remotely") << With(fresh, &EditorState::hasPathName) << int(PublishRemotely) << false;
        QTest::addRow("saved: publish remotely")   << With(onRecord, &EditorState::hasPathName) << int(PublishRemotely) << true;
        QTest::addRow("new: convert")              << fresh      << int(Convert)         << true;

        QTest::addRow("nothing to undo")           << everything << int(EditUndo)        << false;
        QTest::addRow("nothing to redo")           << everything << int(EditRedo)        << false;
        QTest::addRow("a step to undo")            << With(fresh, &EditorState::canUndo) << int(EditUndo) << true;
        QTest::addRow("a step to redo")            << With(fresh, &EditorState::canRedo) << int(EditRedo) << true;
        QTest::addRow("undo is not redo")          << With(fresh, &EditorState::canUndo) << int(EditRedo) << false;

        EditorState twoRecent = fresh;
        twoRecent.recentFileCount = 2;
        QTest::addRow("no recent file")            << fresh      << int(FileRecent1)     << false;
        // The count is compared with the place in the menu: with two recent files the first and
        // second are enabled and the third is not.
        QTest::addRow("second recent of two")      << twoRecent  << int(FileRecent2)     << true;
        QTest::addRow("third recent of two")       << twoRecent  << int(FileRecent3)     << false;

        // Always there.
        for (int id : {FileNew, FileOpen, FileSave, FileSaveAs, FileProperties, FilePrint, FilePrintPreview, FilePrintSetup, AppExit, AppAbout,
                       ViewMainToolbar, ViewEffectToolbar, ViewColorToolbar, ViewStatusBar, InsertPicture,
                       InsertCustomColor, InsertBlack, InsertFuchsia, InsertCrossFade, InsertPushDown, InsertAnimate})
            QTest::addRow("always %d", id) << fresh << id << true;
        // The id in the row name keeps the names distinct and tells which command of the loop
        // failed.
        for (int id : {SettingsPlayer, SettingsScript, SettingsDurations})
            QTest::addRow("settings %d", id) << fresh << id << true;

        // Publish Locally: a saved document with a record.
        EditorState saved = With(fresh, &EditorState::hasPathName);
        QTest::addRow("publish: new")              << fresh      << int(PublishLocally)  << false;
        QTest::addRow("publish: unsaved record")   << onRecord   << int(PublishLocally)  << false;
        QTest::addRow("publish: saved, empty")     << saved      << int(PublishLocally)  << false;
        QTest::addRow("publish: saved record")     << With(onRecord, &EditorState::hasPathName) << int(PublishLocally) << true;

        // A selection of several rows: the commands on it read how many
        // records it holds, whichever row is current.
        EditorState threeUpToEnd = onEnd;
        // The current row is still the end mark, where Delete is refused without a selection. The
        // count of selected records has to win over it.
        threeUpToEnd.selectedRecords = 3;
        EditorState endAlone = onEnd;
        endAlone.selectedRecords = 0;
        // The third case leaves selectedRecords at its default, and then the current record
        // decides.
        for (int id : {EditDelete, EditCut, EditCopy, EditSetDuration}) {
            QTest::addRow("records to the end mark: %d", id) << threeUpToEnd << id << true;
            QTest::addRow("end mark alone: %d", id)          << endAlone     << id << false;
            QTest::addRow("current record: %d", id)          << onRecord     << id << true;
        }
        QTest::addRow("new: select all")           << fresh      << int(EditSelectAll)     << false;
        QTest::addRow("end: select all")           << onEnd      << int(EditSelectAll)     << true;
        // A transition goes between two records, and the end mark does not count as one: two rows
        // are refused, three are enough.
        QTest::addRow("one record: transitions")   << Rows(2, 0, 1) << int(InsertTransitions) << false;
        QTest::addRow("two records: transitions")  << onEnd      << int(InsertTransitions) << true;

        // Commands without a handler yet, and those without one by design,
        // stay disabled even when everything their rule reads is there.
        for (int id : {SettingsEncoder, SettingsPreferences})
            QTest::addRow("disabled %d", id) << everything << id << false;
        // clang-format on
    }

    void rules()
    {
        // QTest finds the columns by these names, so they must match the strings in rules_data.
        QFETCH(EditorState, state);
        QFETCH(int, command);
        QFETCH(bool, enabled);
        QCOMPARE(IsCommandEnabled(command, state), enabled);
    }

    // The facts come from the document, its rows and the files it names.
    void stateOfADocument()
    {
        // Locals are destroyed in reverse order, so the document goes before the prompt it was
        // given and before the folder with its files.
        TempDir dir;
        RecordingPrompt prompt;
        CSlidewrightDoc document(prompt);
        document.OnNewDocument();
        EditorState state = ReadEditorState(document);
        // The same three values as NewDocument() builds by hand, which ties the "new:" cases of
        // the table to a real new document.
        QCOMPARE(state.rowCount, 1);
        QCOMPARE(state.currentRow, 0);
        QCOMPARE(state.currentKind, 0);
        QVERIFY(!state.hasPathName);
        QVERIFY(!state.publishedScriptExists);
        QVERIFY(!state.metafileExists);

        // The record goes in above the end mark, giving two rows: the record at 0 and the mark at
        // 1, which is then the current row.
        document.GetRows().InsertRecordRow(1, 5000, "a.jpg", kNoColor, "", DefaultStamp(), -1);
        document.SetPathName(dir.File("show.rps").string());
        const std::string script = dir.File("show.rp").string();
        document.SetPublishedScript(script);
        // The caller says through the second argument whether there is something to paste, and it
        // comes back as canPaste.
        state = ReadEditorState(document, true);
        QCOMPARE(state.rowCount, 2);
        QCOMPARE(state.currentRow, 1);
        QVERIFY(state.hasPathName);
        // The script has a name by now but no file; the fact is about the file.
        QVERIFY(!state.publishedScriptExists);
        QVERIFY(state.canPaste);

        dir.WriteText("show.rp", "<imfl/>");
        // GetMetafilePath supplies the name, so the test follows the naming rule instead of
        // repeating it. Only the last part is kept, since WriteText works inside the temporary
        // folder.
        dir.WriteText(std::filesystem::path(GetMetafilePath(script, document.GetPathName())).filename().string(),
                      "file://show.rp");
        document.GetRows().SetCurrentRow(0);
        // An EditorState is a snapshot: the new files and the move to row 0 show only after
        // reading again.
        state = ReadEditorState(document);
        QCOMPARE(state.currentKind, 1);
        QVERIFY(state.publishedScriptExists);
        QVERIFY(state.metafileExists);
    }
};

QTEST_MAIN(TestEnablingRules)
#include "tst_EnablingRules.moc"
