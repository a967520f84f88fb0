#include "base/ui/WorkerPrompt.h"
#include "support/RecordingPrompt.h"

#include <QTest>
#include <QThread>

#include <memory>

namespace {

// Runs work on a thread of its own while this thread's event loop runs.
template <typename Work> void RunOnWorker(Work work)
{
    std::unique_ptr<QThread> thread(QThread::create(work));
    thread->start();
    QTRY_VERIFY(thread->isFinished());
}

} // namespace

// What work on a worker thread uses to reach the window's thread: its prompt.
class TestWorkerThreadHelpers : public QObject {
    Q_OBJECT

private slots:
    // A worker's messages wait, in their order, for the window's thread; a
    // question there is answered No without asking; on the window's thread
    // everything goes straight through.
    void workerMessagesWaitForTheWindowThread()
    {
        RecordingPrompt window;
        WorkerPrompt prompt(window);
        bool answer = true;
        RunOnWorker([&] {
            prompt.ShowError("first");
            prompt.ShowInfo("second");
            answer = prompt.AskYesNo("go on?");
        });
        QVERIFY(!answer);
        QVERIFY(window.texts.empty());
        prompt.ShowWaitingMessages();
        QCOMPARE(window.errors, std::vector<std::string>{"first"});
        QCOMPARE(window.infos, std::vector<std::string>{"second"});
        prompt.ShowWaitingMessages();
        QCOMPARE(window.texts.size(), std::size_t(2));

        QVERIFY(prompt.AskYesNo("here?"));
        prompt.ShowError("now");
        QCOMPARE(window.texts.back(), std::string("now"));
    }
};

QTEST_MAIN(TestWorkerThreadHelpers)
#include "tst_WorkerThreadHelpers.moc"
