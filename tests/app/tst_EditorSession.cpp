/*
 * Drives an EditorSession directly and checks the rows, the signals and State() as it goes. The
 * stages of its one test build on each other: a written file is opened, a picture dropped on it,
 * and the change this leaves makes the save question come up. Answers are queued in UiHooks before
 * the call that asks.
 */
#include "FrameSupport.h"
#include "app/EditorSession.h"
#include "base/MemoryProfile.h"
#include "base/ui/UiHooks.h"
#include "editor/CommandTable.h"
#include "editor/EditHistory.h"
#include "editor/SlidewrightView.h"
#include "gui/HookCleanup.h"
#include "model/RecordKind.h"
#include "support/TempDir.h"

#include <QMessageBox>
#include <QSignalSpy>
#include <QTest>
#include <QWidget>

namespace K = RecordKind;

// The open presentation without the main window: any widget will do for
// its dialogs, and a list for its printing.
class TestEditorSession : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { QVERIFY2(AllAnswersUsed(), "an answer was left unused"); }

    // It opens a document, takes a drop as one step of its history, tells
    // what the rules read, and asks the save question before it ends.
    void runsWithoutTheMainWindow()
    {
        TempDir dir;
        const std::string path = dir.File("show.rps").string();
        WriteDocument(path, {MakeRecord(K::Animate, 3000)});
        dir.Write("b.jpg", ReadFileBytes(SW_SOURCE_DIR "/examples/pictures/sunrise.jpg"));
        MemoryProfile profile;
        QWidget window;
        CCommandTable table(&window);
        EditorSession session(profile, window);
        // Declared after window and session so that it is destroyed before them: it is built on
        // the session's rows, and a child on the stack must be gone before its parent deletes its
        // children.
        CSlidewrightView view(session.Document().GetRows(), profile, &window);
        session.CreateCommands(table, view);
        session.Document().OnNewDocument();
        // The spies start after OnNewDocument(), so the count of 1 below belongs to the opening
        // alone.
        QSignalSpy documentChanged(&session, &EditorSession::documentChanged);
        QSignalSpy changed(&session, &EditorSession::changed);

        QVERIFY(session.OpenDocument(QString::fromStdString(path)));
        QCOMPARE(documentChanged.count(), 1);
        QCOMPARE(RowKinds(session.Document().GetRows()), (std::vector<int>{K::Animate, K::EndMark}));
        QCOMPARE(session.RecentFiles().Count(), 1);
        EditorState state = session.State();
        QVERIFY(state.hasPathName);
        QCOMPARE(state.recentFileCount, 1);
        QVERIFY(!state.canUndo);

        session.Drop({QString::fromStdString(dir.File("b.jpg").string())}, 0);
        // Waits in the event loop, as the picture may arrive after Drop() returns. Position 0 puts
        // it above the Animate row.
        QTRY_COMPARE(RowKinds(session.Document().GetRows()),
                     (std::vector<int>{K::JpegPicture, K::Animate, K::EndMark}));
        QCOMPARE(session.History().Count(), 1);
        QVERIFY(changed.count() > 0);
        QVERIFY(session.Document().IsModified());
        state = session.State();
        QVERIFY(state.canUndo);
        QCOMPARE(state.rowCount, 3);

        // Cancel must leave the document modified, or the second call would not ask and its No
        // would stay queued, which cleanup() reports.
        UiHooks::QueueMessageAnswer(QMessageBox::Cancel);
        QVERIFY(!session.MayClose());
        UiHooks::QueueMessageAnswer(QMessageBox::No);
        QVERIFY(session.MayClose());
    }
};

QTEST_MAIN(TestEditorSession)
#include "tst_EditorSession.moc"
