/*
 * Runs the main window through its command actions and compares the results across the routes a
 * presentation can take. The first test builds rows, saves them, publishes the rows in memory,
 * then reopens the file and hands it to the command-line tool, so a loss in saving shows up as a
 * difference in rows or script. The second edits one row from the keyboard and the mouse. Dialogs
 * are answered from the UiHooks queue, so each answer is queued before the action that opens its
 * dialog.
 */
#include "app/EditorSession.h"
#include "app/MainFrame.h"
#include "base/MemoryProfile.h"
#include "base/ui/UiHooks.h"
#include "editor/CommandTable.h"
#include "editor/FadeDialog.h"
#include "editor/SlidewrightView.h"
#include "gui/ActionTrigger.h"
#include "gui/HookCleanup.h"
#include "model/RecordKind.h"
#include "model/SlidewrightDoc.h"
#include "publish/DocumentPublishing.h"
#include "script/LocalPublisher.h"
#include "script/ScriptSettings.h"
#include "support/PinnedClock.h"
#include "support/RecordingPrompt.h"
#include "support/TempDir.h"

#include <QAbstractButton>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFile>
#include <QProcess>
#include <QPushButton>
#include <QTest>

#include <tuple>
#include <vector>

namespace {

constexpr std::int64_t kPinnedNow = 1700000000; // the script's generation time

QString Q(const std::filesystem::path& path)
{
    return QString::fromStdString(path.string());
}

QString Example(const char* name)
{
    return QStringLiteral(SW_SOURCE_DIR "/examples/pictures/") + name;
}

using Row = std::tuple<int, std::string, std::string, std::string, int>; // kind, duration, reference, link, value

// Copies the rows into plain tuples, so that a list taken from one window can be compared with ==
// to the rows of another, or kept while the document changes.
std::vector<Row> Rows(const RecordRows& rows)
{
    std::vector<Row> all;
    for (int i = 0; i < rows.GetRowCount(); ++i)
        all.emplace_back(rows.GetRowKind(i), rows.GetRow(i).duration, rows.GetRowReference(i), rows.GetRowLink(i),
                         rows.GetRowValue(i));
    return all;
}

// slidewright-cli as a user runs it, with a settings folder of its own.
QByteArray RunCliScript(const TempDir& dir, const std::filesystem::path& document)
{
    QProcess cli;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Keeps the tool away from the settings of whoever runs the test, which could change the
    // script it prints.
    environment.insert("XDG_CONFIG_HOME", Q(dir.File("cli-config")));
    // The same instant PinnedClock gives this process; with different times the two scripts could
    // not match byte for byte.
    environment.insert("SOURCE_DATE_EPOCH", QString::number(kPinnedNow));
    cli.setProcessEnvironment(environment);
    cli.start(QStringLiteral(SW_BINARY_DIR "/src/slidewright-cli"), {"script", Q(document)});
    // A tool that does not start, runs past 60 seconds or ends with an error code gives an empty
    // result, which the caller's comparison with a non-empty script turns into a failure.
    if (!cli.waitForFinished(60000) || cli.exitCode() != 0) {
        qWarning() << cli.readAllStandardError();
        return {};
    }
    return cli.readAllStandardOutput();
}

// The next dialog gets the radio button labelled choice clicked, then OK.
void QueueFadeChoice(const QString& choice)
{
    // The choice is captured by value because the filler runs later, when the dialog opens and
    // this function has returned.
    UiHooks::QueueDialogFiller([choice](QDialog& dialog) {
        QVERIFY(qobject_cast<FadeDialog*>(&dialog) != nullptr);
        for (QAbstractButton* button : dialog.findChildren<QAbstractButton*>()) {
            // The text is compared with its mnemonic mark, so callers write "Fade &Out". Without a
            // match nothing is clicked, OK still closes the dialog, and the caller sees it in the
            // row's kind.
            if (button->text() == choice)
                button->click();
        }
        dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    });
}

} // namespace

// The path a user takes: build a presentation with the Insert commands, save
// it, open it again, and get the same script from the command-line tool as
// publishing the rows wrote.
class TestEndToEnd : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { QVERIFY2(AllAnswersUsed(), "an answer was left unused"); }

    void buildSaveReopenAndScript()
    {
        PinnedClock clock(kPinnedNow);
        TempDir dir;
        MemoryProfile profile;
        CMainFrame frame(profile);
        auto run = [&](int command) { return TriggerAction(frame.Commands().Action(command)); };

        QVERIFY(run(Command::FileNew));
        QVERIFY(run(Command::InsertNavy));
        QVERIFY(run(Command::InsertFadeIn));
        UiHooks::QueueFileAnswer(Example("sunrise.jpg"));
        QVERIFY(run(Command::InsertPicture));
        QVERIFY(run(Command::InsertWipeRight));
        UiHooks::QueueFileAnswer(Example("title.png"));
        QVERIFY(run(Command::InsertPicture));
        QVERIFY(run(Command::InsertFadeOut));

        const RecordRows& rows = frame.Session().Document().GetRows();
        // The six inserts in the order they were run, then the end mark: each new row went in
        // after the one before it and above the end mark, making seven rows.
        const std::vector<int> kinds = {RecordKind::FirstPaletteColor + 12,
                                        RecordKind::FadeIn,
                                        RecordKind::JpegPicture,
                                        RecordKind::WipeRight,
                                        RecordKind::PngPicture,
                                        RecordKind::FadeOut,
                                        RecordKind::EndMark};
        std::vector<int> shown;
        for (const Row& row : Rows(rows))
            shown.push_back(std::get<0>(row));
        QCOMPARE(shown, kinds);

        const auto document = dir.File("show.rps");
        UiHooks::QueueFileAnswer(Q(document));
        QVERIFY(run(Command::FileSave));
        QVERIFY(!frame.Session().Document().IsModified());
        // A copy, since rows is a reference to the live document.
        const std::vector<Row> built = Rows(rows);

        // Publishing the rows as they were built writes the script.
        const auto script = dir.File("show.rp");
        RecordingPrompt prompt;
        // Publishes from the window's document, while the tool further down reads the saved file;
        // equal scripts therefore also vouch for the save.
        DocumentPublishing publishing(frame.Session().Document());
        LocalPublisher publisher(publishing, prompt, LoadScriptSettings(profile));
        QVERIFY(publisher.Publish(script.string()));
        QVERIFY(publisher.WroteScript());

        // Reopened, the file holds the same rows.
        CMainFrame reopened(profile);
        QVERIFY(reopened.Session().OpenDocument(Q(document)));
        QVERIFY(Rows(reopened.Session().Document().GetRows()) == built);

        QFile published(Q(script));
        QVERIFY(published.open(QIODevice::ReadOnly));
        const QByteArray expected = published.readAll();
        // Makes sure the expected script has content first, so that an empty result from a failed
        // tool run cannot pass as equal.
        QVERIFY(expected.contains("<imfl>") && expected.contains("sunrise.jpg") && expected.contains("title.png"));
        QCOMPARE(RunCliScript(dir, document), expected);
    }

    // Enter and a double click on the list open the selected record's dialog.
    void enterAndDoubleClickEdit()
    {
        MemoryProfile profile;
        CMainFrame frame(profile);
        QVERIFY(TriggerAction(frame.Commands().Action(Command::InsertFadeIn)));
        RecordRows& rows = frame.Session().Document().GetRows();
        // Return acts on the current row, so row 0, the fade, is chosen over the end mark below
        // it.
        rows.SetCurrentRow(0);
        CSlidewrightView& view = frame.View();

        QueueFadeChoice("&Cross Fade");
        QTest::keyClick(&view, Qt::Key_Return);
        // Checked with no wait: the dialog has to open and close while the key press is being
        // handled.
        QVERIFY(!UiHooks::HasQueuedAnswers());
        QCOMPARE(rows.GetRowKind(0), int(RecordKind::CrossFade));

        // The row is a Cross Fade by now, so reaching Fade Out needs the double click to have
        // opened the dialog again.
        QueueFadeChoice("Fade &Out");
        // visualRect() answers in viewport coordinates, which is why the click goes to the
        // viewport and not to the view itself.
        const QPoint onRow = view.visualRect(view.model()->index(0, 0)).center();
        QTest::mouseDClick(view.viewport(), Qt::LeftButton, Qt::NoModifier, onRow);
        QVERIFY(!UiHooks::HasQueuedAnswers());
        QCOMPARE(rows.GetRowKind(0), int(RecordKind::FadeOut));
        QVERIFY(frame.Session().Document().IsModified());
    }
};

QTEST_MAIN(TestEndToEnd)
#include "tst_EndToEnd.moc"
