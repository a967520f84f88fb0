#include "FrameSupport.h"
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
        QTRY_COMPARE(QString::fromStdString(frame.Document().GetPathName()),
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
        QVERIFY(frame.Document().GetPathName().empty());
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
        QVERIFY(frame.Document().GetPathName().empty());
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
};

QTEST_MAIN(TestSingleInstance)
#include "tst_SingleInstance.moc"
