#include "FrameSupport.h"
#include "app/EditorSession.h"
#include "app/MainFrame.h"
#include "app/OutsideChanges.h"
#include "base/MemoryProfile.h"
#include "base/ui/UiHooks.h"
#include "editor/CommandTable.h"
#include "gui/ActionTrigger.h"
#include "gui/HookCleanup.h"
#include "model/RecordKind.h"
#include "support/TempDir.h"

#include <QApplication>
#include <QProcess>
#include <QTest>

#include <filesystem>

using namespace Command;
namespace K = RecordKind;
namespace fs = std::filesystem;

namespace {

// Another program at work on the file: a shell command run to its end.
void RunElsewhere(const QString& command)
{
    QProcess shell;
    shell.start("/bin/sh", {"-c", command});
    QVERIFY(shell.waitForFinished(20000));
    QCOMPARE(shell.exitCode(), 0);
}

// The window comes to the front again.
void Activate(CMainFrame& frame)
{
    QEvent activate(QEvent::WindowActivate);
    QApplication::sendEvent(&frame, &activate);
}

const QString kChanged = "show.rps has been changed by another program. Reload it?";
const QString kLosing = "\n\nReloading loses the changes made here since it was last saved.";

} // namespace

// The open document's file changed by another program: the window asks once
// when it becomes active, reloads or keeps its version, and a save over the
// changed file asks first. Its own saves never ask.
class TestOutsideChanges : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { QVERIFY2(AllAnswersUsed(), "an answer was left unused"); }

    // Replaced by a rename (as careful writers save) or written in place:
    // noticed either way; Reload brings the other program's version in.
    void reloadTakesTheOtherVersion()
    {
        for (const char* how : {"mv", "cat"}) {
            TempDir dir;
            const fs::path show = dir.File("show.rps");
            WriteDocument(show.string(), {MakeRecord(K::Animate, 3000)});
            WriteDocument(dir.File("other.rps").string(), {MakeRecord(K::FadeIn, 1000), MakeRecord(K::FadeOut, 1000)});
            MemoryProfile profile;
            CMainFrame frame(profile);
            QVERIFY(frame.Session().OpenDocument(QPath(show)));
            QVERIFY(TriggerAction(ActionOf(frame, InsertFadeIn)));

            const QString command = QString(how) == "mv" ? "mv other.rps show.rps" : "cat other.rps > show.rps";
            RunElsewhere("cd '" + QPath(dir.Path()) + "' && " + command);
            QTRY_VERIFY2(frame.Session().Outside().HasPendingChange(), how);
            QVERIFY(UiHooks::TakeShownMessages().isEmpty()); // not before the window is active

            UiHooks::QueueMessageAnswer(QMessageBox::Yes);
            Activate(frame);
            QCOMPARE(UiHooks::TakeShownMessages(), QStringList{kChanged + kLosing});
            QCOMPARE(RowKinds(frame), (std::vector<int>{K::FadeIn, K::FadeOut, K::EndMark}));
            QVERIFY(!frame.Session().Document().IsModified());
            // Asked once: coming to the front again asks nothing.
            Activate(frame);
            QVERIFY(UiHooks::TakeShownMessages().isEmpty());
        }
    }

    // Keep leaves the window's version; Save then asks before it replaces
    // the other program's file, which No keeps and Yes replaces.
    void keepThenSaveAsksFirst()
    {
        TempDir dir;
        const fs::path show = dir.File("show.rps");
        WriteDocument(show.string(), {MakeRecord(K::Animate, 3000)});
        MemoryProfile profile;
        CMainFrame frame(profile);
        QVERIFY(frame.Session().OpenDocument(QPath(show)));
        RunElsewhere("printf 'not a document' > '" + QPath(show) + "'");
        QTRY_VERIFY(frame.Session().Outside().HasPendingChange());

        UiHooks::QueueMessageAnswer(QMessageBox::No);
        Activate(frame);
        QCOMPARE(UiHooks::TakeShownMessages(), QStringList{kChanged});
        QCOMPARE(RowKinds(frame), (std::vector<int>{K::Animate, K::EndMark}));

        QVERIFY(TriggerAction(ActionOf(frame, InsertFadeIn)));
        const QString overwrite = "show.rps has been changed by another program since Slidewright read it.\n"
                                  "Do you want to replace it with the window's version?";
        UiHooks::QueueMessageAnswer(QMessageBox::No);
        QVERIFY(TriggerAction(ActionOf(frame, FileSave)));
        QCOMPARE(UiHooks::TakeShownMessages(), QStringList{overwrite});
        QCOMPARE(ReadFileText(show), std::string("not a document"));
        QVERIFY(frame.Session().Document().IsModified());

        UiHooks::QueueMessageAnswer(QMessageBox::Yes);
        QVERIFY(TriggerAction(ActionOf(frame, FileSave)));
        QCOMPARE(UiHooks::TakeShownMessages(), QStringList{overwrite});
        QVERIFY(!frame.Session().Document().IsModified());
        MemoryProfile readerProfile;
        CMainFrame reader(readerProfile);
        QVERIFY(reader.Session().OpenDocument(QPath(show)));
        QCOMPARE(RowKinds(reader), (std::vector<int>{K::FadeIn, K::Animate, K::EndMark}));
    }

    // The window's own saves (Save, and Save As onto another name) change
    // the file without a question, before or after the window is active.
    void ownSavesDoNotAsk()
    {
        TempDir dir;
        const fs::path show = dir.File("show.rps");
        WriteDocument(show.string(), {MakeRecord(K::Animate, 3000)});
        MemoryProfile profile;
        CMainFrame frame(profile);
        QVERIFY(frame.Session().OpenDocument(QPath(show)));
        for (int save = 0; save < 3; ++save) {
            QVERIFY(TriggerAction(ActionOf(frame, InsertFadeIn)));
            QVERIFY(TriggerAction(ActionOf(frame, FileSave)));
            QTest::qWait(300); // the watch's news of the save comes in
        }
        QVERIFY(TriggerAction(ActionOf(frame, InsertFadeIn)));
        UiHooks::QueueFileAnswer(QPath(dir.File("copy.rps")));
        QVERIFY(TriggerAction(ActionOf(frame, FileSaveAs)));
        QVERIFY(TriggerAction(ActionOf(frame, InsertFadeIn)));
        QVERIFY(TriggerAction(ActionOf(frame, FileSave)));
        QTest::qWait(300);
        QVERIFY(!frame.Session().Outside().HasPendingChange());
        Activate(frame);
        QVERIFY(UiHooks::TakeShownMessages().isEmpty());
    }

    // Removed: the window says so and keeps its version, which Save writes
    // again without asking.
    void removedFileIsToldAndSavedAgain()
    {
        TempDir dir;
        const fs::path show = dir.File("show.rps");
        WriteDocument(show.string(), {MakeRecord(K::Animate, 3000)});
        MemoryProfile profile;
        CMainFrame frame(profile);
        QVERIFY(frame.Session().OpenDocument(QPath(show)));
        RunElsewhere("rm '" + QPath(show) + "'");
        QTRY_VERIFY(frame.Session().Outside().HasPendingChange());
        UiHooks::QueueMessageAnswer(QMessageBox::Ok);
        Activate(frame);
        QCOMPARE(UiHooks::TakeShownMessages(),
                 QStringList{"show.rps has been removed or renamed by another program. The window keeps its "
                             "version; Save writes it again."});
        QVERIFY(TriggerAction(ActionOf(frame, FileSave)));
        QVERIFY(UiHooks::TakeShownMessages().isEmpty());
        QVERIFY(fs::exists(show));
    }
};

QTEST_MAIN(TestOutsideChanges)
#include "tst_OutsideChanges.moc"
