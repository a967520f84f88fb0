#include "base/CancelFlag.h"
#include "base/ui/AsyncTask.h"

#include <QSemaphore>
#include <QTest>
#include <QThread>

#include <atomic>
#include <memory>

// Work runs on a pool thread; its result reaches the receiver on the
// receiver's thread, or nobody when the receiver went or the task was
// cancelled.
class TestAsyncTask : public QObject {
    Q_OBJECT

private slots:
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
};

QTEST_MAIN(TestAsyncTask)
#include "tst_AsyncTask.moc"
