#include "FrameSupport.h"
#include "app/EditorSession.h"
#include "app/MainFrame.h"
#include "base/MemoryProfile.h"
#include "base/UserName.h"
#include "base/ui/UiHooks.h"
#include "editor/CommandTable.h"
#include "editor/EditHistory.h"
#include "gui/ActionTrigger.h"
#include "gui/HookCleanup.h"
#include "model/RecordKind.h"
#include "model/RecordLimits.h"
#include "model/SlidewrightDoc.h"
#include "model/SummaryInfo.h"
#include "support/TempDir.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProcess>
#include <QTabWidget>
#include <QTest>

#include <map>

using namespace Command;
namespace K = RecordKind;

namespace {

QString Q(const std::filesystem::path& path)
{
    return QString::fromStdString(path.string());
}

// The document's summary as `slidewright-cli dump` prints it.
QJsonObject DumpedSummary(const std::filesystem::path& path)
{
    QProcess tool;
    tool.start(QStringLiteral(SW_CLI_PROGRAM), {"dump", Q(path)});
    // waitForFinished is also false when the tool could not start. The empty object then gives
    // empty strings for every key, so the caller's first comparison fails.
    if (!tool.waitForFinished(60000) || tool.exitCode() != 0)
        return {};
    return QJsonDocument::fromJson(tool.readAllStandardOutput()).object().value("summary").toObject();
}

// The texts of the sheet's value labels and edits, by their names.
std::map<QString, QString> SheetTexts(QDialog& sheet)
{
    std::map<QString, QString> texts;
    // Labels without an object name would all share the empty key, so they are left out. The
    // search is recursive and reaches every page, not just the one in front.
    for (auto* label : sheet.findChildren<QLabel*>())
        if (!label->objectName().isEmpty())
            texts[label->objectName()] = label->text();
    for (auto* edit : sheet.findChildren<QLineEdit*>())
        texts[edit->objectName()] = edit->text();
    // A QPlainTextEdit is not a QLineEdit, so the search above misses it. Its text separates lines
    // with a bare \n.
    texts["description"] = sheet.findChild<QPlainTextEdit*>("description")->toPlainText();
    return texts;
}

// The sheet answered by a user: what it showed is kept, edit sets the
// fields, then OK (or Cancel).
void QueueSheet(std::map<QString, QString>& shown, std::function<void(QDialog&)> edit, bool ok = true)
{
    // The filler runs later, inside the triggered action: edit and ok are copied because the
    // parameters are gone by then, while shown is a reference and must outlive that action.
    UiHooks::QueueDialogFiller([&shown, edit, ok](QDialog& sheet) {
        QCOMPARE(sheet.windowTitle(), QString("Document Properties"));
        // Read before edit runs, so shown holds what the document supplied and not what the test
        // types.
        shown = SheetTexts(sheet);
        // A nullptr passed for edit becomes an empty std::function, which tests false: the sheet
        // is closed as it came.
        if (edit)
            edit(sheet);
        const QString folder = qEnvironmentVariable("SW_SCREENSHOT_DIR");
        if (!folder.isEmpty()) {
            auto* pages = sheet.findChild<QTabWidget*>("pages");
            sheet.show();
            // One picture per tab, named after the tab's text in lower case. The loop leaves the
            // last page in front, so the first is selected again before the sheet closes.
            for (int i = 0; i < pages->count(); ++i) {
                pages->setCurrentIndex(i);
                sheet.grab().save(folder + "/dialog-properties-" + pages->tabText(i).toLower() + ".png");
            }
            pages->setCurrentIndex(0);
        }
        ok ? sheet.accept() : sheet.reject();
    });
}

void SetLine(QDialog& sheet, const char* name, const QString& text)
{
    sheet.findChild<QLineEdit*>(name)->setText(text);
}

} // namespace

// Properties through the File menu's action: the sheet shows the summary
// information and the statistics, and OK takes the Summary page's texts
// as one step of the history.
class TestDocumentProperties : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this after each test function, so an answer queued for a dialog that never
    // opened fails the test that queued it.
    void cleanup() { QVERIFY2(AllAnswersUsed(), "an answer was left unused"); }

    // A new document with two records inserted: the statistics count them;
    // the edits are saved and read back by slidewright-cli dump.
    void editsAreSavedAndReadBack()
    {
        TempDir dir;
        MemoryProfile profile;
        CMainFrame frame(profile);
        QVERIFY(TriggerAction(ActionOf(frame, InsertFadeIn)));
        QVERIFY(TriggerAction(ActionOf(frame, InsertAnimate)));

        std::map<QString, QString> shown;
        QueueSheet(shown, [](QDialog& sheet) {
            SetLine(sheet, "title", "Harbour at dawn");
            SetLine(sheet, "subject", "Boats");
            SetLine(sheet, "author", "Ann Example");
            SetLine(sheet, "keywords", "sea, boats");
            sheet.findChild<QPlainTextEdit*>("description")->setPlainText("First line\nSecond line");
        });
        QVERIFY(TriggerAction(ActionOf(frame, FileProperties)));
        QCOMPARE(shown["application"], QString("Slidewright"));
        QCOMPARE(shown["author"], QString::fromStdString(GetCurrentUserName()));
        QCOMPARE(shown["revision"], QString("0"));
        QCOMPARE(shown["lastSavedBy"], QString());
        QCOMPARE(shown["lastSaved"], QString());
        QVERIFY(!shown["created"].isEmpty());
        QCOMPARE(shown["editingTime"], QString("0 min"));
        QCOMPARE(shown["records"], QString("2"));
        QCOMPARE(shown["pictures"], QString("0"));
        QCOMPARE(shown["template"], QString());
        QCOMPARE(frame.Session().History().UndoText(), QString("Properties"));

        UiHooks::QueueFileAnswer(Q(dir.File("show.rps")));
        QVERIFY(TriggerAction(ActionOf(frame, FileSave)));
        const QJsonObject summary = DumpedSummary(dir.File("show.rps"));
        QCOMPARE(summary.value("title").toString(), QString("Harbour at dawn"));
        QCOMPARE(summary.value("subject").toString(), QString("Boats"));
        QCOMPARE(summary.value("author").toString(), QString("Ann Example"));
        QCOMPARE(summary.value("keywords").toString(), QString("sea, boats"));
        QCOMPARE(summary.value("comments").toString(), QString("First line\r\nSecond line"));

        // Opened again: the saved texts and the statistics of one save.
        QVERIFY(frame.Session().OpenDocument(Q(dir.File("show.rps"))));
        QueueSheet(shown, nullptr, false);
        QVERIFY(TriggerAction(ActionOf(frame, FileProperties)));
        QCOMPARE(shown["title"], QString("Harbour at dawn"));
        QCOMPARE(shown["description"], QString("First line\nSecond line"));
        QCOMPARE(shown["revision"], QString("1"));
        QCOMPARE(shown["lastSavedBy"], QString("Ann Example"));
        QVERIFY(!shown["lastSaved"].isEmpty());
        QCOMPARE(shown["records"], QString("2"));
        QVERIFY(!frame.Session().Document().IsModified());
    }

    // The statistics count the list as it is now, not as it was saved, nor
    // as it was when the sheet last opened.
    void statisticsCountTheListOfNow()
    {
        TempDir dir;
        WriteDocument(dir.File("two.rps").string(),
                      {MakeRecord(K::JpegPicture, 5000, "a.jpg"), MakeRecord(K::JpegPicture, 5000, "b.jpg"),
                       MakeRecord(K::JpegPicture, 5000, "a.jpg")});
        MemoryProfile profile;
        CMainFrame frame(profile);
        QVERIFY(frame.Session().OpenDocument(Q(dir.File("two.rps"))));
        std::map<QString, QString> shown;
        QueueSheet(shown, nullptr, false);
        QVERIFY(TriggerAction(ActionOf(frame, FileProperties)));
        QCOMPARE(shown["records"], QString("3"));
        QCOMPARE(shown["pictures"], QString("2"));

        frame.Session().Document().GetRows().SetCurrentRow(1);
        QVERIFY(TriggerAction(ActionOf(frame, EditDelete)));
        QueueSheet(shown, nullptr, false);
        QVERIFY(TriggerAction(ActionOf(frame, FileProperties)));
        QCOMPARE(shown["records"], QString("2"));
        QCOMPARE(shown["pictures"], QString("1"));

        // Undo back to the state saved: counted again, not the count of the
        // last sheet.
        QVERIFY(TriggerAction(ActionOf(frame, EditUndo)));
        QVERIFY(!frame.Session().Document().IsModified());
        QueueSheet(shown, nullptr, false);
        QVERIFY(TriggerAction(ActionOf(frame, FileProperties)));
        QCOMPARE(shown["records"], QString("3"));
        QCOMPARE(shown["pictures"], QString("2"));
    }

    // OK without an edit still marks the document modified; Undo and Redo
    // take the texts back and forth; Cancel changes nothing.
    void okUndoAndCancel()
    {
        MemoryProfile profile;
        CMainFrame frame(profile);
        CSlidewrightDoc& document = frame.Session().Document();
        std::map<QString, QString> shown;

        QueueSheet(shown, nullptr);
        QVERIFY(TriggerAction(ActionOf(frame, FileProperties)));
        QVERIFY(document.IsModified());
        QVERIFY(TriggerAction(ActionOf(frame, EditUndo)));
        QVERIFY(!document.IsModified());

        QueueSheet(shown, [](QDialog& sheet) { SetLine(sheet, "title", "Kept"); });
        QVERIFY(TriggerAction(ActionOf(frame, FileProperties)));
        QCOMPARE(document.GetSummaryInfo()->GetTitle(), std::string("Kept"));
        QVERIFY(TriggerAction(ActionOf(frame, EditUndo)));
        QCOMPARE(document.GetSummaryInfo()->GetTitle(), std::string());
        QVERIFY(TriggerAction(ActionOf(frame, EditRedo)));
        QCOMPARE(document.GetSummaryInfo()->GetTitle(), std::string("Kept"));

        const int steps = frame.Session().History().Count();
        QueueSheet(
            shown, [](QDialog& sheet) { SetLine(sheet, "title", "Dropped"); }, false);
        QVERIFY(TriggerAction(ActionOf(frame, FileProperties)));
        QCOMPARE(shown["title"], QString("Kept"));
        QCOMPARE(document.GetSummaryInfo()->GetTitle(), std::string("Kept"));
        QCOMPARE(frame.Session().History().Count(), steps);
    }

    // Texts that would make a document the reader refuses do not go in: the
    // sheet's OK says why and changes nothing.
    void textsBeyondTheDocumentsLimitAreRefused()
    {
        // 250 links of 64 KB: the file is a little under 16 MB.
        TempDir dir;
        const std::string path = dir.File("full.rps").string();
        WriteDocument(path,
                      std::vector<CRealPixRecord>(250, MakeRecord(K::WipeUp, 3000, std::string(kMaxRecordText, 'w'))));
        MemoryProfile profile;
        CMainFrame frame(profile);
        QVERIFY(frame.Session().OpenDocument(QString::fromStdString(path)));
        CSlidewrightDoc& document = frame.Session().Document();
        std::map<QString, QString> shown;
        QueueSheet(shown, [](QDialog& sheet) {
            const QString line = QString(99, QLatin1Char('d')) + QLatin1Char('\n');
            sheet.findChild<QPlainTextEdit*>("description")->setPlainText(line.repeated(6000));
        });
        UiHooks::QueueMessageAnswer(QMessageBox::Ok);
        QVERIFY(TriggerAction(ActionOf(frame, FileProperties)));
        const QStringList messages = UiHooks::TakeShownMessages();
        QCOMPARE(messages.size(), 1);
        QVERIFY2(messages.front().startsWith("The properties were not changed: the document would take "),
                 qPrintable(messages.front().left(200)));
        QCOMPARE(document.GetSummaryInfo()->GetComments(), std::string());
        QCOMPARE(frame.Session().History().Count(), 0);
        QVERIFY(!document.IsModified());
    }
};

// Supplies main with the QApplication that widgets need. The class with Q_OBJECT sits in this
// source file, so the moc output has to be included after it.
QTEST_MAIN(TestDocumentProperties)
#include "tst_DocumentProperties.moc"
