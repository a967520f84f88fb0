#include "editor/MessageBoxPrompt.h"
#include "editor/UiHooks.h"

#include <QApplication>
#include <QTest>

// The hooks answer a command's questions in order and keep what was shown.
class TestUiHooks : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { UiHooks::ClearQueuedAnswers(); }

    void promptTakesQueuedAnswersInOrder()
    {
        CMessageBoxPrompt prompt(nullptr);
        UiHooks::QueueMessageAnswer(QMessageBox::No);
        UiHooks::QueueMessageAnswer(QMessageBox::Ok);
        QVERIFY(!prompt.AskYesNo("Replace it?"));
        QVERIFY(prompt.AskOkCancel("Go on?"));
        QVERIFY(!UiHooks::HasQueuedAnswers());
        QCOMPARE(UiHooks::TakeShownMessages(), QStringList({"Replace it?", "Go on?"}));
        QVERIFY(UiHooks::TakeShownMessages().isEmpty());
    }

    void fileAndColorAnswers()
    {
        QVERIFY(!UiHooks::TakeFileAnswer());
        UiHooks::QueueFileAnswer("a.jpg");
        UiHooks::QueueColorAnswer(QColor(0, 0, 128));
        QCOMPARE(UiHooks::TakeFileAnswer().value(), QString("a.jpg"));
        QCOMPARE(UiHooks::TakeColorAnswer().value(), QColor(0, 0, 128));
        QVERIFY(!UiHooks::HasQueuedAnswers());
    }
};

QTEST_MAIN(TestUiHooks)
#include "tst_UiHooks.moc"
