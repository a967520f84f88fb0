#include "list/KindIcons.h"
#include "list/RecordListModel.h"
#include "model/RecordKind.h"
#include "model/RecordRows.h"
#include "model/TimeStamp.h"
#include "support/RowDuration.h"

#include <QAbstractItemModelTester>
#include <QFile>
#include <QSignalSpy>
#include <QTest>

namespace {

const std::string kPictures = SW_SOURCE_DIR "/examples/pictures/";

// Row -1 means the current row. In a new list that is the end mark, which stays current, so the
// records land above it in the order 0, 1, 2.
void AddRecords(RecordRows& rows, int count)
{
    for (int i = 0; i < count; ++i)
        rows.InsertRecordRow(RecordKind::FadeIn, 5000, "", kNoColor, "http://x/" + std::to_string(i), DefaultStamp(),
                             -1);
}

} // namespace

// The Qt model follows the rows and answers only from them.
class TestRecordListModel : public QObject {
    Q_OBJECT

private slots:
    // Every kind of change, checked by Qt's own model tester, with the view's
    // count always the rows' count and no reset but for the resets.
    void followsEveryChange()
    {
        RecordRows rows;
        CRecordListModel model(rows);
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
        QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
        QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);

        AddRecords(rows, 3);
        rows.InsertRecordRow(RecordKind::FirstPaletteColor + 5, 2500, "", 0x0080FF, "", DefaultStamp(), 1);
        QCOMPARE(model.rowCount(), 5);
        QCOMPARE(inserted.size(), 4);
        QCOMPARE(inserted.at(3).at(1).toInt(), 1);
        QCOMPARE(model.index(1, CRecordListModel::ReferenceColumn).data().toString(), QString("#FF8000"));

        ChangeDuration(rows, 1, 1234);
        QCOMPARE(changed.size(), 1);
        QCOMPARE(changed.at(0).at(0).value<QModelIndex>().row(), 1);
        QCOMPARE(model.index(1, CRecordListModel::DurationColumn).data().toString(), QString("1.2"));

        rows.SetCurrentRow(1);
        rows.DeleteRecord();
        QCOMPARE(removed.size(), 1);
        QCOMPARE(model.rowCount(), 4);

        QSignalSpy moved(&model, &QAbstractItemModel::rowsMoved);
        rows.MoveRows(0, 2, 3);
        QCOMPARE(moved.size(), 1);
        QCOMPARE(model.index(2, CRecordListModel::LinkColumn).data().toString(), QString("http://x/1"));
        rows.InsertRecords(1, rows.GetRecords(0, 3));
        rows.RemoveRows(1, 3);
        QCOMPARE(inserted.size(), 5);
        QCOMPARE(removed.size(), 2);
        QCOMPARE(model.rowCount(), 4);
        QCOMPARE(resets.size(), 0); // ordinary changes never reset

        rows.ShowRecords(rows.GetRecords(0, rows.GetRecordCount()));
        QCOMPARE(resets.size(), 1);
        QCOMPARE(model.rowCount(), 4);
        rows.DeleteAll();
        rows.Clear();
        QCOMPARE(resets.size(), 3);
        QCOMPARE(model.rowCount(), 1);
        QCOMPARE(model.index(0, 0).data().toString(), QString("  [ End Mark ]  "));
    }

    // The current row is passed on as the rows report it.
    void passesOnTheCurrentRow()
    {
        RecordRows rows;
        CRecordListModel model(rows);
        QSignalSpy current(&model, &CRecordListModel::currentRowChanged);
        AddRecords(rows, 2);
        rows.SetCurrentRow(0);
        // Only the latest report counts, since the insertions before it may have sent their own;
        // taking from an empty spy would fail, so a report is required.
        QCOMPARE(current.takeLast().at(0).toInt(), 0);
        rows.SetCurrentRow(-1);
        QCOMPARE(current.takeLast().at(0).toInt(), -1);
    }

    // The four columns, their headings, the duration on the right, the kind's
    // icon in the first column; a damaged kind shows as Unknown, without one.
    void columnsAndIcons()
    {
        RecordRows rows;
        CRecordListModel model(rows);
        rows.InsertRecordRow(RecordKind::WipeLeft, 3000, "", kNoColor, "http://example.org/", DefaultStamp(), -1);
        // 99 is no known kind, yet the row is kept and listed; the end mark therefore sits at row
        // 2.
        rows.InsertRecordRow(99, 1000, "", 0x123456, "kept", DefaultStamp(), -1);
        QCOMPARE(model.columnCount(), 4);
        QStringList headings;
        for (int i = 0; i < 4; ++i)
            headings << model.headerData(i, Qt::Horizontal).toString();
        QCOMPARE(headings, QStringList({"Type", "Duration", "Reference", "Link"}));
        QCOMPARE(model.index(0, 0).data().toString(), QString("  Wipe Left  "));
        QCOMPARE(model.index(0, 1).data().toString(), QString("3.0"));
        QCOMPARE(model.index(0, 3).data().toString(), QString("http://example.org/"));
        QCOMPARE(model.index(0, 1).data(Qt::TextAlignmentRole).toInt(), int(Qt::AlignRight | Qt::AlignVCenter));
        const QIcon icon = model.index(0, 0).data(Qt::DecorationRole).value<QIcon>();
        // QIcon has no equality operator, so the icons are compared by the pixels they draw.
        QCOMPARE(icon.pixmap(16, 16).toImage(), KindIcon(RecordKind::WipeLeft).pixmap(16, 16).toImage());
        QVERIFY(!model.index(0, 2).data(Qt::DecorationRole).isValid());
        QCOMPARE(model.index(1, 0).data().toString(), QString("  Unknown  "));
        QVERIFY(model.index(1, 0).data(Qt::DecorationRole).value<QIcon>().isNull());
        QVERIFY(model.index(2, 0).data(Qt::DecorationRole).value<QIcon>().pixmap(16, 16).toImage() ==
                KindIcon(RecordKind::EndMark).pixmap(16, 16).toImage());
    }

    // A picture row's tooltip is the picture's information, one line each,
    // read off the window's thread ("Reading..." until it comes); other rows
    // and missing files have none.
    void pictureInformationTips()
    {
        RecordRows rows;
        CRecordListModel model(rows);
        rows.InsertRecordRow(RecordKind::GifAnimation, 10000, kPictures + "bounce.gif", kNoColor, "", DefaultStamp(),
                             -1);
        rows.InsertRecordRow(RecordKind::JpegPicture, 10000, kPictures + "missing.jpg", kNoColor, "", DefaultStamp(),
                             -1);
        rows.InsertRecordRow(RecordKind::FadeOut, 5000, "", kNoColor, "", DefaultStamp(), -1);
        // Before the sequence check has answered: no report either.
        QVERIFY(!model.index(2, 0).data(Qt::ToolTipRole).isValid());
        QVERIFY(!model.index(3, 0).data(Qt::ToolTipRole).isValid());
        QCOMPARE(model.index(0, 2).data(Qt::ToolTipRole).toString(), CRecordListModel::ReadingText());
        QTRY_VERIFY(model.index(0, 2).data(Qt::ToolTipRole).toString() != CRecordListModel::ReadingText());
        const QString tip = model.index(0, 2).data(Qt::ToolTipRole).toString();
        QVERIFY2(tip.startsWith("Dimensions: 120 x 90\n"), qPrintable(tip));
        QVERIFY(tip.contains("\nSize: "));
        QVERIFY(tip.contains("Date Modified: "));
        QVERIFY(!tip.contains('\r'));
        QVERIFY(tip.size() <= CRecordListModel::kTipCapacity);
        QVERIFY(model.index(1, 0).data(Qt::ToolTipRole).toString().endsWith(CRecordListModel::ReadingText()));
        QTRY_VERIFY(!model.index(1, 0).data(Qt::ToolTipRole).toString().contains(CRecordListModel::ReadingText()));
        QVERIFY(!model.index(1, 0).data(Qt::ToolTipRole).toString().contains("Dimensions"));
    }

    // Observers may go while the rows still live: a model that is gone is
    // not called.
    void modelGoesBeforeTheRows()
    {
        RecordRows rows;
        {
            CRecordListModel model(rows);
            AddRecords(rows, 1);
        }
        // The model went out of scope above; had it stayed registered with the rows, this
        // insertion would call a destroyed object. Two records and the end mark make 3 rows.
        AddRecords(rows, 1);
        QCOMPARE(rows.GetRowCount(), 3);
    }
};

QTEST_MAIN(TestRecordListModel)
#include "tst_RecordListModel.moc"
