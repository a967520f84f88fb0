/*
 * Checks the queued answers that take the user's place at message boxes, file and colour choices
 * and dialogs. A test queues its answers first, runs the code that asks, and then checks that none
 * is left. The queues outlive a single test, so cleanup() empties them after each one.
 */
#include "base/ui/MessageBoxPrompt.h"
#include "base/ui/UiHooks.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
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
        // Takes the No queued first; the Ok behind it answers the next question.
        QVERIFY(!prompt.AskYesNo("Replace it?"));
        QVERIFY(prompt.AskOkCancel("Go on?"));
        QVERIFY(!UiHooks::HasQueuedAnswers());
        QCOMPARE(UiHooks::TakeShownMessages(), QStringList({"Replace it?", "Go on?"}));
        // Taking the messages also empties the list.
        QVERIFY(UiHooks::TakeShownMessages().isEmpty());
    }

    void fileAndColorAnswers()
    {
        // With nothing queued the answer is an empty optional.
        QVERIFY(!UiHooks::TakeFileAnswer());
        UiHooks::QueueFileAnswer("a.jpg");
        UiHooks::QueueColorAnswer(QColor(0, 0, 128));
        QCOMPARE(UiHooks::TakeFileAnswer().value(), QString("a.jpg"));
        QCOMPARE(UiHooks::TakeColorAnswer().value(), QColor(0, 0, 128));
        QVERIFY(!UiHooks::HasQueuedAnswers());
    }

    // A filler sees the dialog shown, sets its widgets and closes it; without
    // one closing it, the dialog counts as cancelled.
    void dialogFillers()
    {
        QDialog dialog;
        auto* edit = new QLineEdit(&dialog);
        UiHooks::QueueDialogFiller([](QDialog& d) {
            QVERIFY(d.isVisible());
            d.findChild<QLineEdit*>()->setText("typed");
            d.accept();
        });
        UiHooks::QueueDialogFiller([](QDialog&) {});
        // Each ExecDialog() uses up one filler: the first accepts, the second leaves the dialog
        // open and so yields Rejected.
        QCOMPARE(UiHooks::ExecDialog(dialog), int(QDialog::Accepted));
        QCOMPARE(edit->text(), QString("typed"));
        QVERIFY(!dialog.isVisible());
        QCOMPARE(UiHooks::ExecDialog(dialog), int(QDialog::Rejected));
        QVERIFY(!UiHooks::HasQueuedAnswers());
    }
};

QTEST_MAIN(TestUiHooks)
#include "tst_UiHooks.moc"
