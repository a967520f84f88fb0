#include "FrameSupport.h"
#include "app/EditorSession.h"
#include "app/MainFrame.h"
#include "app/RecentFileList.h"
#include "base/MemoryProfile.h"
#include "base/ui/UiHooks.h"
#include "editor/CommandTable.h"
#include "editor/EditHistory.h"
#include "gui/ActionTrigger.h"
#include "gui/HookCleanup.h"
#include "model/RecordKind.h"
#include "model/RecordLimits.h"
#include "support/TempDir.h"
#include "support/WatchedFifo.h"

#include <QTest>

using namespace Command;
namespace K = RecordKind;

namespace {

QString Q(const std::filesystem::path& path)
{
    return QString::fromStdString(path.string());
}

// The records a saved file holds, read back as the program opens it.
std::vector<int> KindsInFile(const std::filesystem::path& path)
{
    MemoryProfile profile;
    CMainFrame frame(profile);
    if (!frame.Session().OpenDocument(Q(path)))
        return {};
    return RowKinds(frame);
}

} // namespace

// New, Open, Save, Save As and the recent files, through the File menu's
// actions, with the save question answered as a user would.
class TestFileCommands : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { QVERIFY2(AllAnswersUsed(), "an answer was left unused"); }

    // Records past what the reader opens (put in as an import might,
    // without the checks every way in makes) are not saved: the window says
    // why, stays modified, and the earlier file is as it was.
    void saveRefusesADocumentTheReaderWouldRefuse()
    {
        TempDir dir;
        MemoryProfile profile;
        CMainFrame frame(profile);
        QVERIFY(TriggerAction(ActionOf(frame, InsertFadeIn)));
        UiHooks::QueueFileAnswer(Q(dir.File("show.rps")));
        QVERIFY(TriggerAction(ActionOf(frame, FileSave)));
        const std::vector<std::uint8_t> before = ReadFileBytes(dir.File("show.rps"));
        frame.Session().Document().SetRecords(
            std::vector<CRealPixRecord>(257, MakeRecord(K::WipeUp, 3000, std::string(kMaxRecordText, 'w'))));
        // A change outside the steps, as the import of a script makes it.
        frame.Session().History().MarkUnsaved();

        UiHooks::QueueMessageAnswer(QMessageBox::Ok);
        QVERIFY(TriggerAction(ActionOf(frame, FileSave)));
        const QStringList shown = UiHooks::TakeShownMessages();
        QCOMPARE(shown.size(), 1);
        QVERIFY2(shown.front().startsWith("Failed to save document \"" + Q(dir.File("show.rps")) + "\".") &&
                     shown.front().contains("more than the 16 MB a document may hold; the document was not saved, "
                                            "and the file on disk is as it was"),
                 qPrintable(shown.front()));
        QCOMPARE(ReadFileBytes(dir.File("show.rps")), before);
        QVERIFY(frame.Session().Document().IsModified());
        QCOMPARE(KindsInFile(dir.File("show.rps")), (std::vector<int>{K::FadeIn, K::EndMark}));
    }

    void saveAsThenSaveThenOpen()
    {
        TempDir dir;
        MemoryProfile profile;
        CMainFrame frame(profile);
        QVERIFY(TriggerAction(ActionOf(frame, InsertFadeIn)));
        QCoreApplication::processEvents(); // the title follows in the next turn of the event loop
        QCOMPARE(frame.windowTitle(), QString("Untitled[*] - Slidewright"));
        QVERIFY(frame.isWindowModified());

        // Save on an untitled document asks for a name; ".rps" is added.
        UiHooks::QueueFileAnswer(Q(dir.File("show")));
        QVERIFY(TriggerAction(ActionOf(frame, FileSave)));
        QCOMPARE(Q(frame.Session().Document().GetPathName()), Q(dir.File("show.rps")));
        QCOMPARE(frame.windowTitle(), QString("show.rps[*] - Slidewright"));
        QVERIFY(!frame.isWindowModified());
        QCOMPARE(KindsInFile(dir.File("show.rps")), (std::vector<int>{K::FadeIn, K::EndMark}));

        // Save again asks nothing and keeps the name.
        QVERIFY(TriggerAction(ActionOf(frame, InsertAnimate)));
        QVERIFY(TriggerAction(ActionOf(frame, FileSave)));
        QCOMPARE(KindsInFile(dir.File("show.rps")), (std::vector<int>{K::FadeIn, K::Animate, K::EndMark}));

        // Save As writes a second file and works on under its name.
        UiHooks::QueueFileAnswer(Q(dir.File("copy.rps")));
        QVERIFY(TriggerAction(ActionOf(frame, FileSaveAs)));
        QCOMPARE(Q(frame.Session().Document().GetPathName()), Q(dir.File("copy.rps")));
        QCOMPARE(KindsInFile(dir.File("copy.rps")), (std::vector<int>{K::FadeIn, K::Animate, K::EndMark}));

        // Open through the menu.
        CMainFrame other(profile);
        UiHooks::QueueFileAnswer(Q(dir.File("show.rps")));
        QVERIFY(TriggerAction(ActionOf(other, FileOpen)));
        QCOMPARE(RowKinds(other), (std::vector<int>{K::FadeIn, K::Animate, K::EndMark}));
        QCOMPARE(other.windowTitle(), QString("show.rps[*] - Slidewright"));
        QVERIFY(!other.isWindowModified());
        QVERIFY(UiHooks::TakeShownMessages().isEmpty());
    }

    // Save As onto another existing document asks first: No chooses again
    // (here: Cancel) and leaves that file alone; Yes replaces it. Saving
    // under the document's own name asks nothing.
    void saveAsAsksBeforeReplacingAnotherFile()
    {
        TempDir dir;
        const std::string other = dir.WriteText("other.rps", "keep me").string();
        MemoryProfile profile;
        CMainFrame frame(profile);
        QVERIFY(TriggerAction(ActionOf(frame, InsertFadeIn)));

        UiHooks::QueueFileAnswer(Q(dir.File("other")));
        UiHooks::QueueMessageAnswer(QMessageBox::No);
        UiHooks::QueueFileAnswer(QString());
        QVERIFY(TriggerAction(ActionOf(frame, FileSaveAs)));
        QCOMPARE(UiHooks::TakeShownMessages(),
                 QStringList(Q(dir.File("other.rps")) + " already exists.\nDo you want to replace it?"));
        QCOMPARE(ReadFileText(other), std::string("keep me"));
        QVERIFY(frame.Session().Document().GetPathName().empty());

        UiHooks::QueueFileAnswer(Q(dir.File("other.rps")));
        UiHooks::QueueMessageAnswer(QMessageBox::Yes);
        QVERIFY(TriggerAction(ActionOf(frame, FileSaveAs)));
        QCOMPARE(KindsInFile(dir.File("other.rps")), (std::vector<int>{K::FadeIn, K::EndMark}));
        UiHooks::TakeShownMessages();

        UiHooks::QueueFileAnswer(Q(dir.File("other.rps")));
        QVERIFY(TriggerAction(ActionOf(frame, FileSaveAs)));
        QVERIFY(UiHooks::TakeShownMessages().isEmpty());
    }

    // The save question before New: Cancel keeps everything, No drops the
    // changes, Yes saves them first.
    void saveQuestion_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("cleared");
        QTest::addColumn<bool>("savedToFile");
        QTest::addRow("cancel") << int(QMessageBox::Cancel) << false << false;
        QTest::addRow("no") << int(QMessageBox::No) << true << false;
        QTest::addRow("yes") << int(QMessageBox::Yes) << true << true;
    }

    void saveQuestion()
    {
        QFETCH(int, answer);
        QFETCH(bool, cleared);
        QFETCH(bool, savedToFile);
        TempDir dir;
        const auto path = dir.File("show.rps");
        WriteDocument(path.string(), {MakeRecord(K::Animate, 3000)});
        MemoryProfile profile;
        CMainFrame frame(profile);
        QVERIFY(frame.Session().OpenDocument(Q(path)));
        QVERIFY(TriggerAction(ActionOf(frame, InsertBlack)));

        UiHooks::QueueMessageAnswer(QMessageBox::StandardButton(answer));
        QVERIFY(TriggerAction(ActionOf(frame, FileNew)));
        QCOMPARE(UiHooks::TakeShownMessages(), QStringList{"Save changes to show.rps?"});
        if (cleared) {
            QCOMPARE(RowKinds(frame), (std::vector<int>{K::EndMark}));
            QCOMPARE(frame.windowTitle(), QString("Untitled[*] - Slidewright"));
            QVERIFY(!frame.isWindowModified());
        } else {
            QCOMPARE(RowKinds(frame), (std::vector<int>{5, K::Animate, K::EndMark}));
            QVERIFY(frame.isWindowModified());
        }
        // Row 0 is current after opening, so the colour went in above it.
        const std::vector<int> inFile =
            savedToFile ? std::vector<int>{5, K::Animate, K::EndMark} : std::vector<int>{K::Animate, K::EndMark};
        QCOMPARE(KindsInFile(path), inFile);
    }

    // Opening over a modified untitled document: Yes asks for its name first.
    void openOverAnUntitledChange()
    {
        TempDir dir;
        WriteDocument(dir.File("show.rps").string(), {MakeRecord(K::Animate, 3000)});
        MemoryProfile profile;
        CMainFrame frame(profile);
        QVERIFY(TriggerAction(ActionOf(frame, InsertFadeOut)));
        UiHooks::QueueFileAnswer(Q(dir.File("show.rps")));
        UiHooks::QueueMessageAnswer(QMessageBox::Yes);
        UiHooks::QueueFileAnswer(Q(dir.File("kept.rps")));
        QVERIFY(TriggerAction(ActionOf(frame, FileOpen)));
        QCOMPARE(RowKinds(frame), (std::vector<int>{K::Animate, K::EndMark}));
        QCOMPARE(KindsInFile(dir.File("kept.rps")), (std::vector<int>{K::FadeOut, K::EndMark}));

        // Cancel in the name dialog cancels the open too.
        QVERIFY(TriggerAction(ActionOf(frame, FileNew)));
        QVERIFY(TriggerAction(ActionOf(frame, InsertFadeOut)));
        UiHooks::QueueMessageAnswer(QMessageBox::Yes);
        UiHooks::QueueFileAnswer(QString());
        QVERIFY(!frame.Session().OpenDocument(Q(dir.File("show.rps"))));
        QCOMPARE(RowKinds(frame), (std::vector<int>{K::FadeOut, K::EndMark}));
    }

    // A file that is no document: the core's reason in a message box, and
    // the open document stays as it was.
    void openFailureIsShown()
    {
        TempDir dir;
        dir.WriteText("broken.rps", "not a compound file");
        MemoryProfile profile;
        CMainFrame frame(profile);
        QVERIFY(TriggerAction(ActionOf(frame, InsertFadeIn)));
        UiHooks::QueueMessageAnswer(QMessageBox::No);
        UiHooks::QueueMessageAnswer(QMessageBox::Ok);
        QVERIFY(!frame.Session().OpenDocument(Q(dir.File("broken.rps"))));
        const QStringList shown = UiHooks::TakeShownMessages();
        QCOMPARE(shown.size(), 2);
        QVERIFY2(shown[1].startsWith("Failed to open document \"" + Q(dir.File("broken.rps")) + "\".\n\n"),
                 qPrintable(shown[1]));
        QVERIFY(shown[1].size() > 40);
        QCOMPARE(RowKinds(frame), (std::vector<int>{K::FadeIn, K::EndMark}));
        QVERIFY(frame.Session().RecentFiles().Count() == 0);
    }

    // A FIFO named as a document, from File > Open or handed over by a later
    // start, is refused at once with the reason; nothing waits for a writer.
    void fifoIsRefusedWithoutWaiting()
    {
        TempDir dir;
        const WatchedFifo fifo(dir.File("show.rps"));
        const QString path = Q(fifo.Path());
        const QString expected = "Failed to open document \"" + path + "\".\n\n" + path + " is not a regular file";
        MemoryProfile profile;
        CMainFrame frame(profile);

        UiHooks::QueueFileAnswer(path);
        UiHooks::QueueMessageAnswer(QMessageBox::Ok);
        QVERIFY(TriggerAction(ActionOf(frame, FileOpen)));
        QCOMPARE(UiHooks::TakeShownMessages(), QStringList{expected});

        UiHooks::QueueMessageAnswer(QMessageBox::Ok);
        frame.OnHandedOver(path);
        QCOMPARE(UiHooks::TakeShownMessages(), QStringList{expected});
        QVERIFY(!fifo.WasWaitedOn());
        QVERIFY(frame.Session().Document().GetPathName().empty());
        QCOMPARE(frame.Session().RecentFiles().Count(), 0);
    }

    void saveFailureIsShown()
    {
        TempDir dir;
        MemoryProfile profile;
        CMainFrame frame(profile);
        QVERIFY(TriggerAction(ActionOf(frame, InsertFadeIn)));
        UiHooks::QueueFileAnswer(Q(dir.File("missing/folder/show.rps")));
        UiHooks::QueueMessageAnswer(QMessageBox::Ok);
        QVERIFY(TriggerAction(ActionOf(frame, FileSaveAs)));
        const QStringList shown = UiHooks::TakeShownMessages();
        QCOMPARE(shown.size(), 1);
        QVERIFY(shown[0].startsWith("Failed to save document"));
        QVERIFY(frame.isWindowModified());
        QVERIFY(frame.Session().Document().GetPathName().empty());
    }

    // Closing asks too; Cancel keeps the window open.
    void closeAsks()
    {
        MemoryProfile profile;
        CMainFrame frame(profile);
        frame.show();
        QVERIFY(TriggerAction(ActionOf(frame, InsertFadeIn)));
        UiHooks::QueueMessageAnswer(QMessageBox::Cancel);
        QVERIFY(TriggerAction(ActionOf(frame, AppExit)));
        QVERIFY(frame.isVisible());
        UiHooks::QueueMessageAnswer(QMessageBox::No);
        QVERIFY(TriggerAction(ActionOf(frame, AppExit)));
        QVERIFY(!frame.isVisible());
    }

    // Four files, newest first, kept in the profile; an entry opens its file,
    // and one whose file is gone leaves the list.
    void recentFiles()
    {
        TempDir dir;
        MemoryProfile profile;
        {
            CMainFrame frame(profile);
            QVERIFY(!ActionOf(frame, FileRecent1)->isEnabled());
            QCOMPARE(ActionOf(frame, FileRecent1)->text(), QString("Recent File"));
            for (const char* name : {"a.rps", "b.rps", "c.rps", "d.rps", "e.rps"}) {
                UiHooks::QueueFileAnswer(Q(dir.File(name)));
                QVERIFY(TriggerAction(ActionOf(frame, FileSaveAs)));
            }
            QCOMPARE(frame.Session().RecentFiles().Count(), 4);
            QCOMPARE(ActionOf(frame, FileRecent1)->text(), "&1 " + Q(dir.File("e.rps")));
            QCOMPARE(ActionOf(frame, FileRecent4)->text(), "&4 " + Q(dir.File("b.rps")));
            QVERIFY(ActionOf(frame, FileRecent4)->isEnabled());
        }
        CRecentFileList kept(profile);
        QCOMPARE(kept.Count(), 4);
        QCOMPARE(kept.Path(0), Q(dir.File("e.rps")));
        QCOMPARE(kept.Path(3), Q(dir.File("b.rps")));

        CMainFrame frame(profile);
        QVERIFY(TriggerAction(ActionOf(frame, FileRecent3)));
        QCOMPARE(Q(frame.Session().Document().GetPathName()), Q(dir.File("c.rps")));
        QCOMPARE(frame.Session().RecentFiles().Path(0), Q(dir.File("c.rps")));
        QCOMPARE(frame.Session().RecentFiles().Path(1), Q(dir.File("e.rps")));

        std::filesystem::remove(dir.File("d.rps"));
        UiHooks::QueueMessageAnswer(QMessageBox::Ok);
        QVERIFY(TriggerAction(ActionOf(frame, FileRecent3)));
        QCOMPARE(UiHooks::TakeShownMessages().size(), 1);
        QCOMPARE(frame.Session().RecentFiles().Count(), 3);
        QVERIFY(!ActionOf(frame, FileRecent4)->isVisible());
        QVERIFY(!ActionOf(frame, FileRecent4)->isEnabled());
    }
};

QTEST_MAIN(TestFileCommands)
#include "tst_FileCommands.moc"
