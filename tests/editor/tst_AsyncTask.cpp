#include "base/CancelFlag.h"
#include "base/ui/AsyncTask.h"
#include "base/ui/JobPool.h"
#include "base/ui/JobRunner.h"
#include "base/ui/UiHooks.h"
#include "gui/HookCleanup.h"
#include "support/RecordingPrompt.h"

#include <QApplication>
#include <QDialog>
#include <QSemaphore>
#include <QTest>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <memory>
#include <stdexcept>

// Work runs on a pool thread; its result reaches the receiver on the
// receiver's thread, or nobody when the receiver went or the task was
// cancelled; progress comes before it, an exception comes as a message, and
// a window's result waits while a modal dialog stands over it.
class TestAsyncTask : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { QVERIFY2(AllAnswersUsed(), "an answer was left unused"); }

    void deliversOnTheReceiversThread()
    {
        QObject receiver;
        QThread* workThread = nullptr;
        QThread* deliverThread = nullptr;
        int result = 0;
        RunAsync(
            &receiver,
            [&workThread](const CancelFlag&) {
                workThread = QThread::currentThread();
                return 42;
            },
            [&](int value) {
                deliverThread = QThread::currentThread();
                result = value;
            });
        QTRY_COMPARE(result, 42);
        QCOMPARE(deliverThread, QThread::currentThread());
        QVERIFY(workThread != QThread::currentThread());
        // The task's relay is gone with the delivery.
        QTRY_VERIFY(receiver.children().isEmpty());
    }

    // The receiver is deleted while the work runs; the result then finds
    // nobody, and nothing touches the deleted object.
    void dropsTheResultOfAReceiverThatWent()
    {
        QThreadPool pool;
        QSemaphore started;
        QSemaphore release;
        std::atomic<bool> finished = false;
        bool delivered = false;
        auto* receiver = new QObject;
        RunAsync(
            receiver,
            [&](const CancelFlag&) {
                started.release();
                release.acquire();
                finished = true;
                return 1;
            },
            [&delivered](int) { delivered = true; }, nullptr, &pool);
        started.acquire();
        delete receiver;
        release.release();
        pool.waitForDone();
        QCoreApplication::processEvents();
        QVERIFY(finished);
        QVERIFY(!delivered);
    }

    // One thread, held by a first task: a second task cancelled while it
    // waits is skipped when its turn comes, and a third cancelled while it
    // runs has its result dropped.
    void cancelledTasksSkipOrDrop()
    {
        QObject receiver;
        QThreadPool pool;
        pool.setMaxThreadCount(1);
        QSemaphore holdFirst;
        QSemaphore thirdRunning;
        QSemaphore holdThird;
        std::atomic<int> ran = 0;
        int delivered = 0;
        auto waiting = std::make_shared<CancelFlag>();
        auto running = std::make_shared<CancelFlag>();
        RunAsync(
            &receiver,
            [&](const CancelFlag&) {
                holdFirst.acquire();
                return ++ran;
            },
            [&delivered](int) { ++delivered; }, nullptr, &pool);
        RunAsync(
            &receiver, [&](const CancelFlag&) { return ++ran; }, [&delivered](int) { ++delivered; }, waiting, &pool);
        RunAsync(
            &receiver,
            [&](const CancelFlag&) {
                thirdRunning.release();
                holdThird.acquire();
                return ++ran;
            },
            [&delivered](int) { ++delivered; }, running, &pool);
        waiting->Request();
        holdFirst.release();
        thirdRunning.acquire();
        running->Request();
        holdThird.release();
        pool.waitForDone();
        QTRY_VERIFY(receiver.children().isEmpty());
        QCOMPARE(ran.load(), 2);
        QCOMPARE(delivered, 1);
    }

    // A pool abandoned with a task held (as by a file that never answers) is
    // left at once, its queued tasks dropped; the work counts as running
    // until the task ends, and its result reaches nobody.
    void anAbandonedPoolIsNotWaitedFor()
    {
        auto pool = std::make_unique<QThreadPool>();
        pool->setMaxThreadCount(1);
        QSemaphore started;
        QSemaphore release;
        std::atomic<int> ran{0};
        bool delivered = false;
        {
            QObject receiver;
            for (int i = 0; i < 2; ++i)
                RunAsync(
                    &receiver,
                    [&](const CancelFlag&) {
                        ++ran;
                        started.release();
                        release.acquire();
                        return 1;
                    },
                    [&](int) { delivered = true; }, nullptr, pool.get());
            started.acquire();
        }
        AbandonPool(std::move(pool));
        QVERIFY(!AsyncWorkEnded(0));
        release.release();
        QTRY_VERIFY(AsyncWorkEnded(0));
        QCOMPARE(ran.load(), 1);
        QTest::qWait(50);
        QVERIFY(!delivered);
    }
    // The work's reports reach the receiver on its thread, merged but ending
    // at the latest, before the result; ended comes between them.
    void progressComesBeforeTheResult()
    {
        QObject receiver;
        std::vector<long long> seen;
        QString order;
        JobOptions options;
        options.progress = [&](long long done, long long total) {
            QCOMPARE(QThread::currentThread(), receiver.thread());
            QCOMPARE(total, 100);
            seen.push_back(done);
            order += 'p';
        };
        options.ended = [&] { order += 'e'; };
        int result = 0;
        RunAsync(
            &receiver,
            [](Job& job) {
                for (int done = 1; done <= 100; ++done)
                    job.ReportProgress(done, 100);
                return 7;
            },
            [&](int value) {
                result = value;
                order += 'r';
            },
            std::move(options));
        QTRY_COMPARE(result, 7);
        QVERIFY(!seen.empty());
        QCOMPARE(seen.back(), 100);
        QVERIFY(std::is_sorted(seen.begin(), seen.end()));
        QVERIFY2(order.endsWith("er") && !order.contains("ep"), qPrintable(order));
    }

    // Cancelled, the job still ends (its display closes) and delivers
    // nothing; whoever owns what the work uses can wait for it.
    void aCancelledJobEndsAndCanBeWaitedFor()
    {
        QObject receiver;
        QSemaphore started;
        QSemaphore release;
        bool ended = false;
        bool delivered = false;
        JobOptions options;
        options.ended = [&] { ended = true; };
        const std::shared_ptr<Job> job = RunAsync(
            &receiver,
            [&](Job& running) {
                started.release();
                release.acquire();
                return running.IsCancelled() ? 0 : 1;
            },
            [&](int) { delivered = true; }, std::move(options));
        started.acquire();
        job->Cancel();
        QVERIFY(!job->IsOver());
        release.release();
        job->WaitUntilOver();
        QVERIFY(job->IsOver());
        QTRY_VERIFY(ended);
        QVERIFY(!delivered);
    }

    // Whatever the work throws ends in the job: the user reads what went
    // wrong (through the job's prompt, else a message box over the
    // receiver's window), nothing is delivered, and the program runs on.
    void anExceptionReachesTheUserAsAMessage_data()
    {
        QTest::addColumn<bool>("standard");
        QTest::addColumn<bool>("withPrompt");
        QTest::addColumn<QString>("message");
        const QString head = QStringLiteral("Counting stopped on an unexpected error:\n\n");
        QTest::newRow("message box") << true << false << head + "the count ran over";
        QTest::newRow("prompt") << true << true << head + "the count ran over";
        QTest::newRow("no std::exception") << false << false << head + "an unknown error";
    }

    void anExceptionReachesTheUserAsAMessage()
    {
        QFETCH(bool, standard);
        QFETCH(bool, withPrompt);
        QFETCH(QString, message);
        QWidget window;
        auto* receiver = new QObject(&window);
        RecordingPrompt prompt;
        JobOptions options;
        options.name = "Counting";
        bool ended = false;
        options.ended = [&] { ended = true; };
        if (withPrompt)
            options.prompt = &prompt;
        else
            UiHooks::QueueMessageAnswer(QMessageBox::Ok);
        bool delivered = false;
        RunJob(
            receiver,
            [standard](const CancelFlag&) -> int {
                if (standard)
                    throw std::runtime_error("the count ran over");
                throw 42;
            },
            [&](int) { delivered = true; }, std::move(options));
        QTRY_VERIFY(ended);
        QVERIFY(!delivered);
        const QStringList shown =
            withPrompt ? QStringList{QString::fromStdString(prompt.errors.at(0))} : UiHooks::TakeShownMessages();
        QCOMPARE(shown, QStringList{message});
    }

    // A window's result waits while a modal dialog stands over it and goes
    // in once it closed; the dialog's own job answers it meanwhile. One
    // thread, so the window's result has come back before the dialog's.
    void aResultWaitsBehindAModalDialog()
    {
        QWidget window;
        window.show();
        auto* receiver = new QObject(&window);
        QDialog dialog(&window);
        dialog.setWindowModality(Qt::ApplicationModal);
        dialog.show();
        QTRY_COMPARE(QApplication::activeModalWidget(), static_cast<QWidget*>(&dialog));
        JobPool pool;
        pool.setMaxThreadCount(1);
        JobOptions options;
        options.pool = &pool;
        int windowResult = 0;
        int dialogResult = 0;
        RunJob(
            receiver, [](const CancelFlag&) { return 1; }, [&](int value) { windowResult = value; }, options);
        RunJob(
            &dialog, [](const CancelFlag&) { return 2; }, [&](int value) { dialogResult = value; }, options);
        QTRY_COMPARE(dialogResult, 2);
        QCOMPARE(windowResult, 0);
        dialog.reject();
        QTRY_COMPARE(windowResult, 1);
    }
};

QTEST_MAIN(TestAsyncTask)
#include "tst_AsyncTask.moc"
