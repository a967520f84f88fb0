/*
 * Drives a record list model through edits and an undo, and checks the finding and tooltip it
 * gives per row against the comments in a script written from the same rows. Rows, history,
 * commands and model are built afresh for each test, while the picture files are shared. The check
 * reports later through the event loop, so a test edits, waits in Checked, and only then reads
 * Finding or Tip.
 */
#include "DialogTestSupport.h"
#include "gui/ActionTrigger.h"

#include "base/MemoryProfile.h"
#include "base/ui/CoreText.h"
#include "editor/CommandTable.h"
#include "editor/EditHistory.h"
#include "editor/InsertCommands.h"
#include "gui/HookCleanup.h"
#include "list/RecordListModel.h"
#include "model/RecordKind.h"
#include "model/RecordRows.h"
#include "model/TimeStamp.h"
#include "script/PictureList.h"
#include "script/ScriptDocument.h"
#include "script/ScriptReport.h"
#include "script/ScriptSettings.h"
#include "script/ScriptWriter.h"

#include <QSignalSpy>
#include <QTest>
#include <QXmlStreamReader>

#include <memory>
#include <sstream>

// The record list marks what the script's sequence check reports, as the
// rows are edited and the edits undone.
class TestSequenceMarks : public QObject {
    Q_OBJECT

private:
    // Made once in initTestCase and left alone by cleanup, so its paths serve the whole run.
    std::unique_ptr<PictureFiles> m_files;
    // Declared before the history, commands and model: members are destroyed in reverse order, so
    // the rows outlive the objects built on them.
    std::unique_ptr<RecordRows> m_rows;
    std::unique_ptr<MemoryProfile> m_profile;
    std::unique_ptr<CCommandTable> m_table;
    std::unique_ptr<EditHistory> m_history;
    std::unique_ptr<CInsertCommands> m_commands;
    std::unique_ptr<CRecordListModel> m_model;

    // A row without a finding gives an invalid QVariant. The row equal to the record count is the
    // end mark and can be asked too.
    QVariant Finding(int row) const { return m_model->index(row, 0).data(CRecordListModel::FindingRole); }
    QString Tip(int row) const { return m_model->index(row, 0).data(Qt::ToolTipRole).toString(); }

    // Waits for the check of the rows as they are now.
    bool Checked()
    {
        // The spy sees only signals sent after it exists. Call this straight after the edit, with
        // no event processing between: a check that has already reported is missed, and the wait
        // ends false after 5000 ms.
        QSignalSpy checked(m_model.get(), &CRecordListModel::sequenceChecked);
        return checked.wait(5000);
    }

    void AddPicture(const QString& path)
    {
        // The kind is JpegPicture whatever the path, so the PNG file is entered under it as well.
        m_rows->InsertRecordRow(RecordKind::JpegPicture, 5000, ToCoreText(path), kNoColor, "", DefaultStamp(), -1);
    }

    // The texts of the comments in the script written for the rows.
    QStringList ScriptComments() const
    {
        std::ostringstream out;
        ScriptDocument document;
        document.title = "demo";
        WriteScript(out, *m_rows, document, CollectPictures(*m_rows), "demo.rp", PublishMode::Local, ScriptSettings{});
        QXmlStreamReader xml(QByteArray::fromStdString(out.str()));
        QStringList comments;
        // A parse error also makes atEnd() true, so malformed XML ends the loop instead of hanging
        // it.
        while (!xml.atEnd()) {
            if (xml.readNext() == QXmlStreamReader::Comment)
                comments << xml.text().toString().trimmed();
        }
        // The error joins the list as an entry, so a failed contains() check that prints the list
        // shows the cause.
        if (xml.hasError())
            comments << QStringLiteral("parse error: ") + xml.errorString();
        return comments;
    }

private slots:
    void initTestCase() { m_files = std::make_unique<PictureFiles>(); }

    void init()
    {
        m_rows = std::make_unique<RecordRows>();
        m_profile = std::make_unique<MemoryProfile>();
        m_table = std::make_unique<CCommandTable>();
        m_history = std::make_unique<EditHistory>(*m_profile);
        m_commands = std::make_unique<CInsertCommands>(*m_rows, *m_history, *m_profile, nullptr);
        ConnectInsertCommands(*m_table, *m_commands);
        m_model = std::make_unique<CRecordListModel>(*m_rows);
    }

    void cleanup()
    {
        QVERIFY2(AllAnswersUsed(), "an answer was left unused");
        // The model and commands were built on the rows and go before them.
        m_model.reset();
        m_commands.reset();
        m_history.reset();
        m_rows.reset();
    }

    void fadeInWithoutPictureIsMarkedUntilUndone()
    {
        AddPicture(m_files->jpeg);
        AddPicture(m_files->png);
        // Puts the current row on the end mark, so the fade-in inserted below lands at row 2,
        // after both pictures.
        m_rows->SetCurrentRow(m_rows->GetRecordCount());
        QVERIFY(Checked());
        // Two pictures without an effect between them: a warning on the second.
        QCOMPARE(Finding(0), QVariant());
        QCOMPARE(Finding(1).toString(), QStringLiteral("warning"));
        // The warning's tooltip has more text after its first line, so only the start is compared;
        // the fade-in's tooltip must match whole.
        const QString missing = QString::fromLatin1(GetScriptMessage(ScriptMessage::MissingEffect));
        QVERIFY2(Tip(1).startsWith(missing + QLatin1Char('\n')), qPrintable(Tip(1)));

        // Going through the command records the insert in the history. The pictures were put
        // straight into the rows, so the single Undo below takes back the fade-in alone and leaves
        // 2 records.
        QVERIFY(TriggerAction(m_table->Action(Command::InsertFadeIn)));
        QVERIFY(Checked());
        const QString fadeIn = QString::fromLatin1(GetScriptMessage(ScriptMessage::FadeIn));
        QCOMPARE(Finding(2).toString(), QStringLiteral("error"));
        QCOMPARE(Tip(2), fadeIn);
        // The badge is painted over the kind's icon.
        const QPixmap marked = m_model->index(2, 0).data(Qt::DecorationRole).value<QPixmap>();
        QVERIFY(!marked.isNull());
        // Model rows count from 0 and script records from 1: row 2 is reported as "record 3" and
        // row 1 as "record 2".
        const QStringList comments = ScriptComments();
        QVERIFY2(comments.contains(fadeIn), qPrintable(comments.join(QLatin1Char('|'))));
        QVERIFY(comments.contains(QStringLiteral("Syntax error: demo, record 3")));
        QVERIFY(comments.contains(missing));
        QVERIFY(comments.contains(QStringLiteral("Syntax warning: demo, record 2")));

        m_history->Undo();
        QVERIFY(Checked());
        QCOMPARE(m_rows->GetRecordCount(), 2);
        QCOMPARE(Finding(2), QVariant()); // the end mark again
        QCOMPARE(Tip(2), QString());
        QCOMPARE(Finding(1).toString(), QStringLiteral("warning"));
        QVERIFY(!ScriptComments().contains(fadeIn));
    }

    // Many edits in one turn of the event loop give one run of the check.
    void editsInOneTurnAreCheckedOnce()
    {
        // Lets the new model's first check finish, so that it is not counted among the runs below.
        QVERIFY(Checked());
        const unsigned before = m_model->CheckRuns();
        for (int i = 0; i < 50; ++i)
            m_rows->InsertRecordRow(RecordKind::FadeIn, 1000, "", kNoColor, "", DefaultStamp(), -1);
        QVERIFY(Checked());
        // CheckRuns is a running total, so the difference is what counts: 50 inserts, 1 run.
        QCOMPARE(m_model->CheckRuns() - before, 1u);
        // The first and last inserted rows are both marked, so the one run saw all the edits.
        QCOMPARE(Finding(0).toString(), QStringLiteral("error"));
        QCOMPARE(Finding(49).toString(), QStringLiteral("error"));
    }
};

QTEST_MAIN(TestSequenceMarks)
#include "tst_SequenceMarks.moc"
