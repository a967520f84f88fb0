#include "base/MemoryProfile.h"
#include "base/ui/WindowThreadProfile.h"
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

// The profile on a thread of the test's own: what the window's profile
// (QSettings) is, a store used from one thread only.
class ThreadCheckedProfile : public MemoryProfile {
public:
    int GetProfileInt(const std::string& section, const std::string& key, int defaultValue) const override
    {
        Check();
        return MemoryProfile::GetProfileInt(section, key, defaultValue);
    }
    void WriteProfileString(const std::string& section, const std::string& key, const std::string& value) override
    {
        Check();
        MemoryProfile::WriteProfileString(section, key, value);
    }
    mutable int callsElsewhere = 0;

private:
    void Check() const { callsElsewhere += QThread::currentThread() != m_thread ? 1 : 0; }
    QThread* m_thread = QThread::currentThread();
};

} // namespace

// What work on a worker thread uses to reach the window's thread: its
// prompt and its profile.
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

    // A worker's profile calls are made on the window's thread.
    void workerProfileCallsRunOnTheWindowThread()
    {
        ThreadCheckedProfile store;
        WindowThreadProfile profile(store);
        int read = 0;
        RunOnWorker([&] {
            profile.WriteProfileString("DAV", "Server", "example.org");
            read = profile.GetProfileInt("Publish", "Connections", 4);
        });
        QCOMPARE(read, 4);
        QCOMPARE(store.GetProfileString("DAV", "Server", ""), std::string("example.org"));
        QCOMPARE(store.callsElsewhere, 0);
    }
};

QTEST_MAIN(TestWorkerThreadHelpers)
#include "tst_WorkerThreadHelpers.moc"
