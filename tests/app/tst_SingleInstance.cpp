#include "FrameSupport.h"
#include "app/EditorSession.h"
#include "app/InstanceChecker.h"
#include "app/MainFrame.h"
#include "base/MemoryProfile.h"
#include "base/ui/UiHooks.h"
#include "editor/CommandTable.h"
#include "gui/ActionTrigger.h"
#include "gui/HookCleanup.h"
#include "model/RecordKind.h"
#include "support/TempDir.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QLocalSocket>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace K = RecordKind;

namespace {

// Starts the real program as a later start would, in folder.
int RunSecondStart(const QString& folder, const QStringList& arguments)
{
    QProcess second;
    second.setWorkingDirectory(folder);
    second.start(SW_BINARY_DIR "/src/slidewright", arguments);
    // The first instance answers from this event loop, so wait with it running.
    if (!QTest::qWaitFor([&] { return second.state() == QProcess::NotRunning; }, 20000))
        return -1;
    return second.exitStatus() == QProcess::NormalExit ? second.exitCode() : -2;
}

// The callers among sockets still connected.
int CountConnected(const std::vector<std::unique_ptr<QLocalSocket>>& sockets)
{
    return int(std::count_if(sockets.begin(), sockets.end(),
                             [](const auto& socket) { return socket->state() == QLocalSocket::ConnectedState; }));
}

// The lowest descriptor number not in use: with the limit just above it,
// exactly one more descriptor can be opened.
int LowestFreeDescriptor()
{
    const int probe = dup(0);
    close(probe);
    return probe;
}

} // namespace

// One editor per user: a later start hands its document over and ends.
class TestSingleInstance : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { QVERIFY2(AllAnswersUsed(), "an answer was left unused"); }

    // The second process ends at once; the first asks about its modified
    // document and opens the one handed over (named relative to the
    // second's folder).
    void secondStartHandsItsFileOver()
    {
        TempDir dir;
        WriteDocument(dir.File("show.rps").string(), {MakeRecord(K::Animate, 3000), MakeRecord(K::FadeIn, 2000)});
        MemoryProfile profile;
        CMainFrame frame(profile);
        frame.show();
        CInstanceChecker checker;
        QVERIFY(checker.TrackFirstInstanceRunning());
        connect(&checker, &CInstanceChecker::textReceived, &frame, &CMainFrame::OnHandedOver);
        QVERIFY(TriggerAction(frame.Commands().Action(Command::InsertBlack)));

        UiHooks::QueueMessageAnswer(QMessageBox::No);
        QCOMPARE(RunSecondStart(QString::fromStdString(dir.Path().string()), {"show.rps"}), 0);
        QTRY_COMPARE(QString::fromStdString(frame.Session().Document().GetPathName()),
                     QString::fromStdString(dir.File("show.rps").string()));
        QCOMPARE(UiHooks::TakeShownMessages(), QStringList{"Save changes to Untitled?"});
        QCOMPARE(RowKinds(frame), (std::vector<int>{K::Animate, K::FadeIn, K::EndMark}));
    }

    // Without a document the first only comes to the front.
    void secondStartWithoutAFile()
    {
        MemoryProfile profile;
        CMainFrame frame(profile);
        CInstanceChecker checker;
        QVERIFY(checker.TrackFirstInstanceRunning());
        QSignalSpy received(&checker, &CInstanceChecker::textReceived);
        connect(&checker, &CInstanceChecker::textReceived, &frame, &CMainFrame::OnHandedOver);
        QCOMPARE(RunSecondStart(QDir::tempPath(), {}), 0);
        QTRY_COMPARE(received.count(), 1);
        QCOMPARE(received.first().first().toString(), QString());
        QVERIFY(frame.Session().Document().GetPathName().empty());
    }

    // A document handed over while a dialog is open on the current one
    // waits until the dialog is closed, so the dialog never writes into the
    // rows of another document.
    void handOverWaitsForAnOpenDialog()
    {
        TempDir dir;
        WriteDocument(dir.File("show.rps").string(), {MakeRecord(K::Animate, 3000)});
        MemoryProfile profile;
        CMainFrame frame(profile);
        frame.show();
        QDialog dialog(&frame);
        dialog.setModal(true);
        dialog.show();
        QTRY_VERIFY(QApplication::activeModalWidget() == &dialog);
        frame.OnHandedOver(QString::fromStdString(dir.File("show.rps").string()));
        QTest::qWait(400);
        QVERIFY(frame.Session().Document().GetPathName().empty());
        dialog.accept();
        QTRY_COMPARE(RowKinds(frame), (std::vector<int>{K::Animate, K::EndMark}));
    }

    // A socket left by an instance that died is taken over; a second
    // checker then finds this one.
    void staleSocketIsReplaced()
    {
        CInstanceChecker first;
        QFile stale(first.ServerName());
        QVERIFY(stale.open(QIODevice::WriteOnly));
        stale.close();
        QVERIFY(!first.PreviousInstanceRunning());
        QVERIFY(first.TrackFirstInstanceRunning());
        CInstanceChecker second;
        QVERIFY(second.PreviousInstanceRunning());
        QVERIFY(!second.TrackFirstInstanceRunning());
    }

    // A caller that sends more than any path, without the end of its text,
    // is dropped, and nothing is opened.
    void overlongHandOverIsDropped()
    {
        CInstanceChecker checker;
        QVERIFY(checker.TrackFirstInstanceRunning());
        QSignalSpy received(&checker, &CInstanceChecker::textReceived);
        QLocalSocket socket;
        socket.connectToServer(checker.ServerName());
        QVERIFY(socket.waitForConnected(2000));
        socket.write(QByteArray(200 * 1024, 'a'));
        QTRY_VERIFY(socket.state() == QLocalSocket::UnconnectedState);
        QCOMPARE(received.count(), 0);

        // The next caller is served as usual.
        QVERIFY(CInstanceChecker().ActivatePreviousInstance("/tmp/next.rps"));
        QTRY_COMPARE(received.count(), 1);
        QCOMPARE(received.first().first().toString(), QString("/tmp/next.rps"));
    }

    // Callers that connect and stay silent: no more than 16 are kept, the
    // oldest give way, and after a few seconds none is left; a real hand-over
    // gets through all the while.
    void silentCallersAreDropped()
    {
        CInstanceChecker checker;
        QVERIFY(checker.TrackFirstInstanceRunning());
        QSignalSpy received(&checker, &CInstanceChecker::textReceived);
        std::vector<std::unique_ptr<QLocalSocket>> silent;
        for (int i = 0; i < 40; ++i) {
            silent.push_back(std::make_unique<QLocalSocket>());
            silent.back()->connectToServer(checker.ServerName());
            QVERIFY(silent.back()->waitForConnected(2000));
        }
        QTRY_VERIFY(CountConnected(silent) <= 16);
        QVERIFY(silent.back()->state() == QLocalSocket::ConnectedState);
        QVERIFY(CInstanceChecker().ActivatePreviousInstance("/tmp/through.rps"));
        QTRY_COMPARE(received.count(), 1);
        QTRY_COMPARE_WITH_TIMEOUT(CountConnected(silent), 0, 10000);
    }

    // When no descriptor is left for a caller, the server stops; it listens
    // again once descriptors are free, and the next start is handed over.
    void listensAgainAfterAcceptFails()
    {
        CInstanceChecker checker;
        QVERIFY(checker.TrackFirstInstanceRunning());
        QSignalSpy received(&checker, &CInstanceChecker::textReceived);
        rlimit saved{};
        QCOMPARE(getrlimit(RLIMIT_NOFILE, &saved), 0);
        rlimit tight = saved;
        tight.rlim_cur = rlim_t(LowestFreeDescriptor() + 1); // the caller's socket, none for the accept
        QCOMPARE(setrlimit(RLIMIT_NOFILE, &tight), 0);
        QLocalSocket caller;
        caller.connectToServer(checker.ServerName());
        QVERIFY(caller.waitForConnected(2000));
        QTest::qWait(300);
        QCOMPARE(setrlimit(RLIMIT_NOFILE, &saved), 0);
        caller.abort();

        QTRY_VERIFY_WITH_TIMEOUT(CInstanceChecker().PreviousInstanceRunning(), 5000);
        QVERIFY(CInstanceChecker().ActivatePreviousInstance("/tmp/after.rps"));
        QTRY_COMPARE(received.count(), 1);
        QCOMPARE(received.first().first().toString(), QString("/tmp/after.rps"));
    }
};

QTEST_MAIN(TestSingleInstance)
#include "tst_SingleInstance.moc"
