/*
 * Opens the edit dialog for one record of each of five kinds and checks its caption, its kind and,
 * for a picture, that it is drawn. The rows are loaded once and shared by the cases, so a record
 * added for one case stays for the next. In each case the filler is queued first and EditRecord
 * called after it, because the filler has to be waiting when the dialog opens.
 */
#include "DialogTestSupport.h"

#include "base/MemoryProfile.h"
#include "base/ui/UiHooks.h"
#include "editor/EditHistory.h"
#include "editor/InsertCommands.h"
#include "editor/PictureRecordDialog.h"
#include "editor/RecordDialog.h"
#include "model/RecordKind.h"
#include "model/RecordRows.h"
#include "model/TimeStamp.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QTest>

// The example presentation's records, each opened in its dialog as a user
// would (Edit Record on the current row) and closed with Cancel. With
// SW_SCREENSHOT_DIR set, each dialog is photographed into that folder for
// the user guide (`make screenshot`).
class TestExampleDialogs : public QObject {
    Q_OBJECT

private:
    RecordRows m_rows;
    MemoryProfile m_profile;

    // examples/demo.json into the rows; its pictures are named relative to
    // the repository, which is the current folder.
    void LoadExample()
    {
        QFile file(QStringLiteral("examples/demo.json"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QJsonArray records = QJsonDocument::fromJson(file.readAll()).object().value("records").toArray();
        // Text that is not valid JSON gives an empty array rather than an error, so this check
        // catches it.
        QVERIFY(!records.isEmpty());
        for (const QJsonValue& value : records) {
            const QJsonObject record = value.toObject();
            const int kind = record.value("kind").toInt();
            const std::string text = record.value("text").toString().toStdString();
            // The "text" of an example record serves two purposes: for a picture kind it is the
            // file reference, for other kinds the record's own text. The argument that does not
            // apply is left empty.
            m_rows.InsertRecordRow(kind, record.value("duration").toInt(), IsPictureKind(kind) ? text : "",
                                   record.value("value").toInt(), IsPictureKind(kind) ? "" : text, DefaultStamp(), -1);
        }
    }

private slots:
    void initTestCase()
    {
        // Must come before LoadExample, which opens its file by a relative path.
        QVERIFY(QDir::setCurrent(QStringLiteral(SW_SOURCE_DIR)));
        LoadExample();
    }

    // A filler left over from a failed case would otherwise answer the dialog of the next one.
    void cleanup() { UiHooks::ClearQueuedAnswers(); }

    void dialogs_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("image");
        QTest::newRow("colour") << 17 << "Edit Color Record"
                                << "dialog-color.png";
        QTest::newRow("fade") << 22 << "Edit Fade Effect"
                              << "dialog-fade.png";
        QTest::newRow("picture") << 1 << "Edit Picture Record"
                                 << "dialog-picture.png";
        QTest::newRow("wipe") << 25 << "Edit Wipe Effect"
                              << "dialog-wipe.png";
        QTest::newRow("animate") << 33 << "Edit Animate Effect"
                                 << "dialog-animate.png";
    }

    void dialogs()
    {
        QFETCH(int, kind);
        QFETCH(QString, caption);
        QFETCH(QString, image);
        int row = 0;
        // Takes the first record of the kind. The end mark is outside GetRecordCount, so reaching
        // that count means there is none.
        while (row < m_rows.GetRecordCount() && m_rows.GetRowKind(row) != kind)
            ++row;
        if (row == m_rows.GetRecordCount()) {
            // The example has no animation: add one at the end as the Insert menu does.
            m_rows.SetCurrentRow(m_rows.GetRowCount() - 1);
            EditHistory history(m_profile);
            CInsertCommands(m_rows, history, m_profile, nullptr).InsertEffect(kind);
            // The new record went in above the end mark and is the last one: with eight records
            // after the insertion, it is row 7.
            row = m_rows.GetRecordCount() - 1;
        }
        m_rows.SetCurrentRow(row);
        // A copy, so the values from before the dialog are still there to compare with after
        // Cancel.
        const RecordRow before = m_rows.GetRow(row);

        const QString folder = qEnvironmentVariable("SW_SCREENSHOT_DIR");
        QueueFill<RecordDialog>(
            [&](RecordDialog& dialog) {
                // A failed check returns from this function only; the dialog is still cancelled
                // afterwards, and the test goes on below EditRecord.
                QCOMPARE(dialog.windowTitle(), caption);
                // A picture's type comes from the dialog's worker.
                if (auto* picture = qobject_cast<PictureRecordDialog*>(&dialog))
                    QTRY_VERIFY(!picture->IsLoading());
                QCOMPARE(dialog.ShownKind(), kind);
                if (auto* picture = qobject_cast<PictureRecordDialog*>(&dialog)) {
                    QCOMPARE(picture->findChild<QLineEdit*>("source")->text(),
                             QString::fromStdString(before.Reference()));
                    QTRY_VERIFY(!picture->IsLoading());
                    QVERIFY(!picture->DrawnRect().isEmpty());
                }
                // Without the variable the folder is empty and no image is written. A folder that
                // does not exist fails the case, as save does not create it.
                if (!folder.isEmpty())
                    QVERIFY(dialog.grab().save(QDir(folder).filePath(image)));
            },
            Close::Cancel);
        EditHistory history(m_profile);
        CInsertCommands(m_rows, history, m_profile, nullptr).EditRecord();
        // Shows that the dialog did open and use the filler. Without this check, the comparisons
        // below would also pass if EditRecord had done nothing.
        QVERIFY(!UiHooks::HasQueuedAnswers());
        QCOMPARE(m_rows.GetRow(row).duration, before.duration);
        QCOMPARE(m_rows.GetRowKind(row), kind);
    }
};

QTEST_MAIN(TestExampleDialogs)
#include "tst_ExampleDialogs.moc"
