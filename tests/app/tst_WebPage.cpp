/*
 * Drives web page publishing through the main frame's own action, with the folder dialog and
 * message boxes answered from queues filled beforehand. The tests that publish save a show in a
 * temporary folder, open it, queue answers in the order the run asks for them, and wait for the
 * run to end. What happened is then read from the files written, the messages shown, the profile
 * and the paths the launcher recorded. The last test triggers the action itself, because it has to
 * change the document while the job is still waiting.
 */
#include "FrameSupport.h"
#include "app/EditorSession.h"
#include "app/MainFrame.h"
#include "app/WebPageCommand.h"
#include "base/FileLauncher.h"
#include "base/MemoryProfile.h"
#include "base/ui/UiHooks.h"
#include "editor/CommandTable.h"
#include "gui/ActionTrigger.h"
#include "gui/HookCleanup.h"
#include "model/RecordKind.h"
#include "support/PictureFixtures.h"
#include "support/RecordingLauncher.h"
#include "support/TempDir.h"

#include <QScopeGuard>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTest>
#include <QThreadPool>

#include <filesystem>
#include <utility>

using namespace Command;
namespace K = RecordKind;
namespace fs = std::filesystem;

namespace {

// Upper bound in milliseconds for one run; a wait ends as soon as the signal arrives, so only a
// run that hangs costs this long.
constexpr int kWaitMs = 30000;

// Tools > Publish > Web Page through its action, and the end of its run.
bool PublishPage(CMainFrame& frame)
{
    // The spy has to exist before the trigger, or a signal sent while the action is still being
    // handled would be missed.
    QSignalSpy finished(&frame.Session().WebPage(), &WebPageCommand::pageFinished);
    if (!TriggerAction(ActionOf(frame, PublishWeb)))
        return false;
    // A run that never began, as after Cancel, or one already over passes without waiting. The
    // isEmpty test comes before wait because wait only notices signals sent after it starts; a
    // timeout gives false.
    return !frame.Session().WebPage().IsRunning() || !finished.isEmpty() || finished.wait(kWaitMs);
}

// show.rps in dir: the picture sunrise.jpg beside it, then a fade out.
void WriteSunriseShow(const TempDir& dir)
{
    // A real JPEG is needed, since publishing looks at the content and leaves out files that are
    // not pictures.
    WriteJpeg(dir.File("sunrise.jpg"), 32, 24);
    WriteDocument(dir.File("show.rps").string(),
                  {MakeRecord(K::JpegPicture, 2000, dir.File("sunrise.jpg").string()), MakeRecord(K::FadeOut, 1000)});
}

} // namespace

// Tools > Publish > Web Page through its action: the folder chosen, the page
// written there off the window's thread, and the question whether to open it.
class TestWebPage : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs this after each test function, so an answer that no dialog asked for fails the
    // test that queued it.
    void cleanup() { QVERIFY2(AllAnswersUsed(), "an answer was left unused"); }

    void enabledForASavedDocumentWithRecords()
    {
        TempDir dir;
        MemoryProfile profile;
        CMainFrame frame(profile);
        // No event loop runs here, so calls queued for the window are delivered by hand before the
        // action's state is read.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
        QVERIFY(!ActionOf(frame, PublishWeb)->isEnabled()); // untitled and empty
        QCOMPARE(ActionOf(frame, PublishWeb)->shortcut(), QKeySequence(QStringLiteral("Shift+F7")));
        WriteDocument(dir.File("empty.rps").string(), {});
        // This document has a path but no records, so a disabled action here is due to the missing
        // records alone.
        QVERIFY(frame.Session().OpenDocument(QPath(dir.File("empty.rps"))));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
        QVERIFY(!ActionOf(frame, PublishWeb)->isEnabled()); // no record
    }

    void writesThePageAndOffersToOpenIt()
    {
        TempDir dir;
        WriteSunriseShow(dir);
        MemoryProfile profile;
        CMainFrame frame(profile);
        RecordingLauncher launcher;
        // The launcher notes the path it is asked to open, so the Yes answer can be checked
        // without starting a browser.
        frame.Session().WebPage().SetLauncher(&launcher);
        QVERIFY(frame.Session().OpenDocument(QPath(dir.File("show.rps"))));

        // Cancel at the folder writes nothing and asks nothing.
        UiHooks::QueueFileAnswer(QString());
        // An empty file answer stands for Cancel. PublishPage still returns true, since no run is
        // in progress afterwards.
        QVERIFY(PublishPage(frame));
        QVERIFY(UiHooks::TakeShownMessages().isEmpty());

        // No opens nothing; Yes opens the page; the folder is remembered.
        const fs::path page = dir.File("page");
        // Both rounds use the same folder, so the second also shows that a folder filled by an
        // earlier page is accepted again.
        for (const auto answer : {QMessageBox::No, QMessageBox::Yes}) {
            UiHooks::QueueFileAnswer(QPath(page));
            UiHooks::QueueMessageAnswer(answer);
            QVERIFY(PublishPage(frame));
            // Messages are taken in each round, so the size of 1 counts this round's question
            // alone.
            const QStringList shown = UiHooks::TakeShownMessages();
            QCOMPARE(shown.size(), 1);
            QVERIFY2(shown[0].contains("Do you want to open it in your browser?"), qPrintable(shown[0]));
            for (const char* name : {"index.html", "realpix.js", "show.rp", "image/sunrise.jpg"})
                QVERIFY2(fs::exists(page / name), name);
        }
        // Two runs leave one entry: No added nothing and Yes added index.html.
        QCOMPARE(launcher.opened, std::vector<std::string>{(page / "index.html").string()});
        QCOMPARE(profile.GetProfileString("Settings", "WebFolder", ""), page.string());
    }

    void aFailureIsShown()
    {
        TempDir dir;
        WriteDocument(dir.File("show.rps").string(), {MakeRecord(K::FadeOut, 1000)});
        // A plain file at this path makes it impossible to create the folder "taken/page", which
        // forces the write to fail.
        dir.WriteText("taken", "a file where the folder would go");
        MemoryProfile profile;
        CMainFrame frame(profile);
        RecordingLauncher launcher;
        frame.Session().WebPage().SetLauncher(&launcher);
        QVERIFY(frame.Session().OpenDocument(QPath(dir.File("show.rps"))));
        UiHooks::QueueFileAnswer(QPath(dir.File("taken") / "page"));
        // One answer is enough: after the failure is shown, the question whether to open the page
        // must not follow.
        UiHooks::QueueMessageAnswer(QMessageBox::Ok);
        QVERIFY(PublishPage(frame));
        const QStringList shown = UiHooks::TakeShownMessages();
        QCOMPARE(shown.size(), 1);
        QVERIFY2(shown[0].startsWith("Sorry, couldn't write the web page into"), qPrintable(shown[0]));
        QVERIFY(launcher.opened.empty());
    }

    // A folder of the user's own files is refused with the reason, and
    // keeps them; a record naming a text file leaves it out and says so.
    void theUsersFilesAreKeptAndNoPicturesNamed()
    {
        TempDir dir;
        WriteJpeg(dir.File("sunrise.jpg"), 32, 24);
        // The name ends in .jpg but the content is text, so only a test of the content can tell it
        // from a picture.
        const fs::path text = dir.WriteText("notes.jpg", "not a picture");
        WriteDocument(dir.File("show.rps").string(),
                      {MakeRecord(K::JpegPicture, 2000, dir.File("sunrise.jpg").string()),
                       MakeRecord(K::JpegPicture, 2000, text.string())});
        MemoryProfile profile;
        CMainFrame frame(profile);
        RecordingLauncher launcher;
        frame.Session().WebPage().SetLauncher(&launcher);
        QVERIFY(frame.Session().OpenDocument(QPath(dir.File("show.rps"))));

        const fs::path mine = dir.File("mine");
        fs::create_directory(mine);
        dir.WriteText("mine/cv.pdf", "mine");
        UiHooks::QueueFileAnswer(QPath(mine));
        UiHooks::QueueMessageAnswer(QMessageBox::Ok);
        QVERIFY(PublishPage(frame));
        QStringList shown = UiHooks::TakeShownMessages();
        QCOMPARE(shown.size(), 1);
        QVERIFY2(shown[0].contains(QPath(mine) + " holds files this page did not write (cv.pdf); choose an empty "
                                                 "folder or the page's own"),
                 qPrintable(shown[0]));
        // The refusal has to come before anything is written: cv.pdf is still there and nothing
        // has joined it.
        QCOMPARE(FolderNames(mine), std::vector<std::string>{"cv.pdf"});

        const fs::path page = dir.File("page");
        UiHooks::QueueFileAnswer(QPath(page));
        // Answers are used in the order queued: Ok closes the note about the picture left out,
        // then No answers the question about opening the page.
        UiHooks::QueueMessageAnswer(QMessageBox::Ok);
        UiHooks::QueueMessageAnswer(QMessageBox::No);
        QVERIFY(PublishPage(frame));
        shown = UiHooks::TakeShownMessages();
        QCOMPARE(shown.size(), 2);
        QVERIFY2(shown[0].contains(QPath(text) + " is not a JPEG, GIF or PNG picture"), qPrintable(shown[0]));
        // The text file is left out of the image folder, while the good picture beside it in the
        // show is still published.
        QCOMPARE(FolderNames(page / "image"), std::vector<std::string>{"sunrise.jpg"});
    }
    // The page is written from the document as it was when it was asked
    // for: the job works on a snapshot, and rows removed while it waits for
    // a thread are still in the page.
    void thePageIsWrittenFromASnapshot()
    {
        TempDir dir;
        WriteSunriseShow(dir);
        MemoryProfile profile;
        CMainFrame frame(profile);
        RecordingLauncher launcher;
        frame.Session().WebPage().SetLauncher(&launcher);
        QVERIFY(frame.Session().OpenDocument(QPath(dir.File("show.rps"))));
        // Holds the thread pool before the action is triggered, so the job cannot start until
        // Release.
        HeldPool held;

        const fs::path page = dir.File("page");
        UiHooks::QueueFileAnswer(QPath(page));
        UiHooks::QueueMessageAnswer(QMessageBox::No);
        // PublishPage would not do here: it waits for the end of the run, which cannot come while
        // the pool is held.
        QSignalSpy finished(&frame.Session().WebPage(), &WebPageCommand::pageFinished);
        QVERIFY(TriggerAction(ActionOf(frame, PublishWeb)));
        QVERIFY(frame.Session().WebPage().IsRunning());
        // Empties the live rows between the request and the job's start; from here on, only the
        // snapshot can still name the picture.
        frame.Session().Document().GetRows().DeleteAll();
        QCOMPARE(frame.Session().Document().GetRows().GetRecordCount(), 0);
        held.Release();
        QVERIFY(finished.wait(kWaitMs));
        // Both the script and the copied picture are checked, since each must come from the
        // snapshot.
        const std::string script = ReadFileText(page / "show.rp");
        QVERIFY2(script.find("sunrise.jpg") != std::string::npos, script.c_str());
        QVERIFY(fs::exists(page / "image" / "sunrise.jpg"));
    }
};

// Supplies main with a QApplication. The moc output is included below because the Q_OBJECT class
// is defined in this source file.
QTEST_MAIN(TestWebPage)
#include "tst_WebPage.moc"
