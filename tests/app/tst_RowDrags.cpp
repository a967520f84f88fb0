/*
 * Feeds hand-made drag events to the editor's row list and checks what becomes of the document,
 * its history and the drawn list. Each test shows a window, writes a document file and opens it,
 * then asks the view for a row's drag data and sends drag events straight to the viewport, so no
 * platform drag is needed to try a drop. Results are read back as the order of the records'
 * durations, the current row and the steps in the history. The tests share one file path, and
 * opening the fixture writes that file afresh.
 */
#include "FrameSupport.h"
#include "app/EditorSession.h"
#include "app/MainFrame.h"
#include "base/MemoryProfile.h"
#include "editor/CommandTable.h"
#include "editor/EditHistory.h"
#include "editor/SlidewrightView.h"
#include "gui/ActionTrigger.h"
#include "gui/HookCleanup.h"
#include "model/RecordKind.h"
#include "support/TempDir.h"

#include <QDropEvent>
#include <QMimeData>
#include <QScrollBar>
#include <QTest>

#include <memory>

using namespace Command;
namespace K = RecordKind;

namespace {

// Five records told apart by their durations 1000..5000, then the end mark.
void OpenFixture(CMainFrame& frame, const std::string& path, int records = 5)
{
    std::vector<CRealPixRecord> list;
    // Record i lasts i + 1 seconds, so a duration names its record's starting place; the kinds
    // cycle through three neighbouring values, so that rows also differ in kind.
    for (int i = 0; i < records; ++i)
        list.push_back(MakeRecord(K::FadeIn + i % 3, 1000 * (i + 1), "http://a/" + std::to_string(i)));
    WriteDocument(path, list);
    QVERIFY(frame.Session().OpenDocument(QString::fromStdString(path)));
}

// The durations in seconds, one per record: "1 2 3 4 5".
QString Order(CMainFrame& frame)
{
    const RecordRows& rows = frame.Session().Document().GetRows();
    QStringList seconds;
    // Counts records, not rows, which keeps the end mark out of the result. Whole seconds are
    // enough because the fixture's durations are multiples of 1000.
    for (int row = 0; row < rows.GetRecordCount(); ++row)
        seconds << QString::number(rows.GetRowDuration(row) / 1000);
    return seconds.join(' ');
}

// The centre of the row's cell in column 1, in viewport coordinates as the drag events need it.
// With five records, row 5 is the end mark and has a point too.
QPoint RowPoint(CSlidewrightView& view, int row)
{
    return view.visualRect(view.model()->index(row, 1)).center();
}

// A drag of a row of the list as the window system delivers it: it enters,
// moves over the rows and is dropped at a point (or leaves, as when Esc
// ends it).
void DragRow(CSlidewrightView& view, int source, QPoint at, Qt::KeyboardModifiers keys, bool drop = true)
{
    // The events only borrow this data, so it has to outlive every one of them sent below.
    std::unique_ptr<QMimeData> data(view.MakeRowDragData(source));
    const Qt::DropActions actions = Qt::MoveAction | Qt::CopyAction;
    QDragEnterEvent enter(RowPoint(view, source), actions, data.get(), Qt::LeftButton, keys);
    QCoreApplication::sendEvent(view.viewport(), &enter);
    QDragMoveEvent move(at, actions, data.get(), Qt::LeftButton, keys);
    QCoreApplication::sendEvent(view.viewport(), &move);
    // Holds even where the drop will change nothing, such as a row over itself: the move is still
    // accepted.
    QVERIFY(move.isAccepted());
    // Both actions are on offer, so Ctrl alone settles which one the event ends up with.
    QCOMPARE(move.dropAction(), keys.testFlag(Qt::ControlModifier) ? Qt::CopyAction : Qt::MoveAction);
    if (drop) {
        QDropEvent dropped(QPointF(at), actions, data.get(), Qt::LeftButton, keys);
        QCoreApplication::sendEvent(view.viewport(), &dropped);
    } else {
        QDragLeaveEvent leave;
        QCoreApplication::sendEvent(view.viewport(), &leave);
    }
}

int Current(CMainFrame& frame)
{
    // Delivers the queued calls of all objects first, so a current row that is set by such a call
    // is already in place when it is read.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
    return frame.Session().Document().GetRows().GetCurrentRow();
}

} // namespace

// Dragging a row moves its record above the row it is dropped on (a copy
// with Ctrl), as one step of the history.
class TestRowDrags : public QObject {
    Q_OBJECT

    TempDir m_dir;
    std::string m_path;

private slots:
    void initTestCase() { m_path = m_dir.File("show.rps").string(); }
    // Runs after every test and every data row, so a leftover answer is reported where it arose.
    void cleanup() { QVERIFY2(AllAnswersUsed(), "an answer was left unused"); }

    void drops_data()
    {
        QTest::addColumn<int>("source");
        QTest::addColumn<int>("target"); // -1: below the last row
        QTest::addColumn<bool>("copy");
        QTest::addColumn<QString>("order"); // empty: nothing changes
        // The row that is current after the drop: where the record landed, or the source row if
        // nothing changed.
        QTest::addColumn<int>("current");
        QTest::addColumn<QString>("step");
        // clang-format off
        QTest::addRow("1 onto 4")         << 1 << 4  << false << "1 3 4 2 5"   << 3 << "Move Record";
        // Moving up, the record takes the target's own number, 1. Moving down, as in the case
        // above, its removal shifts the target up by one: dropped above row 4, it lands at 4 - 1 =
        // 3.
        QTest::addRow("4 onto 1")         << 4 << 1  << false << "1 5 2 3 4"   << 1 << "Move Record";
        // A copy removes nothing, so the target does not shift and the new record is at row 4
        // itself.
        QTest::addRow("ctrl 1 onto 4")    << 1 << 4  << true  << "1 2 3 4 2 5" << 4 << "Copy Record";
        QTest::addRow("onto end mark")    << 0 << 5  << false << "2 3 4 5 1"   << 4 << "Move Record";
        QTest::addRow("below last row")   << 2 << -1 << false << "1 2 4 5 3"   << 4 << "Move Record";
        QTest::addRow("ctrl below last")  << 0 << -1 << true  << "1 2 3 4 5 1" << 5 << "Copy Record";
        QTest::addRow("onto itself")      << 2 << 2  << false << ""            << 2 << "";
        QTest::addRow("ctrl onto itself") << 2 << 2  << true  << ""            << 2 << "";
        QTest::addRow("ctrl onto below")  << 2 << 3  << true  << "1 2 3 3 4 5" << 3 << "Copy Record";
        // Row 2 already lies directly above row 3, so a move has nothing to do, whereas the copy
        // in the case before adds a record.
        QTest::addRow("onto row below")   << 2 << 3  << false << ""            << 2 << "";
        // clang-format on
    }

    void drops()
    {
        QFETCH(int, source);
        QFETCH(int, target);
        QFETCH(bool, copy);
        QFETCH(QString, order);
        QFETCH(QString, step);
        MemoryProfile profile;
        CMainFrame frame(profile);
        frame.resize(640, 480);
        frame.show();
        OpenFixture(frame, m_path);
        CSlidewrightView& view = frame.View();
        // Undo is expected to bring the current row back to the source, so it has to start there.
        frame.Session().Document().GetRows().SetCurrentRow(source);
        const QString before = Order(frame);
        const QPoint at = target < 0 ? QPoint(20, view.viewport()->height() - 2) : RowPoint(view, target);
        // Guards the "below the last row" cases: the window must be tall enough to leave blank
        // space under the end mark, or the point would hit a row.
        QVERIFY(!view.indexAt(at).isValid() || target >= 0);

        DragRow(view, source, at, copy ? Qt::ControlModifier : Qt::NoModifier);
        // QTEST compares with the data column of that name, which is why "current" is not fetched
        // above.
        QTEST(Current(frame), "current");
        if (order.isEmpty()) {
            QCOMPARE(Order(frame), before);
            QVERIFY(!frame.Session().Document().IsModified());
            QCOMPARE(frame.Session().History().Count(), 0);
            return;
        }
        QCOMPARE(Order(frame), order);
        QVERIFY(frame.Session().Document().IsModified());
        QCOMPARE(frame.Session().History().UndoText(), step);

        QVERIFY(TriggerAction(ActionOf(frame, EditUndo)));
        QCOMPARE(Order(frame), before);
        QCOMPARE(Current(frame), source);
        // Undoing the single step must also clear the modified state, not just restore the order.
        QVERIFY(!frame.Session().Document().IsModified());
        QVERIFY(TriggerAction(ActionOf(frame, EditRedo)));
        QCOMPARE(Order(frame), order);
        QTEST(Current(frame), "current");
    }

    // A drag that ends without a drop (Esc) leaves the rows alone, and so
    // does a real drag the platform ends at once; the end mark cannot be
    // dragged at all.
    void dragsWithoutChange()
    {
        MemoryProfile profile;
        CMainFrame frame(profile);
        frame.resize(640, 480);
        frame.show();
        OpenFixture(frame, m_path);
        CSlidewrightView& view = frame.View();
        DragRow(view, 1, RowPoint(view, 4), Qt::NoModifier, false);
        QCOMPARE(Order(frame), QStringLiteral("1 2 3 4 5"));

        QTest::mousePress(view.viewport(), Qt::LeftButton, {}, RowPoint(view, 1));
        QTest::mouseMove(view.viewport(), RowPoint(view, 4));
        QTest::mouseRelease(view.viewport(), Qt::LeftButton, {}, RowPoint(view, 4));
        QCOMPARE(Order(frame), QStringLiteral("1 2 3 4 5"));
        QCOMPARE(frame.Session().History().Count(), 0);
        QVERIFY(!frame.Session().Document().IsModified());

        // The row count includes the end mark, always the last row: with five records it is row 5.
        const int endMark = frame.Session().Document().GetRows().GetRowCount() - 1;
        QVERIFY(!(view.model()->flags(view.model()->index(endMark, 0)) & Qt::ItemIsDragEnabled));
        // The counterpart to the check above, which would also pass if no row could be dragged.
        QVERIFY(view.model()->flags(view.model()->index(0, 0)) & Qt::ItemIsDragEnabled);
    }

    // While a row is dragged over the list, a line marks the top of the row
    // it would land above; it goes when the drag leaves.
    void dropRowIsMarked()
    {
        MemoryProfile profile;
        CMainFrame frame(profile);
        frame.resize(640, 480);
        frame.show();
        OpenFixture(frame, m_path);
        CSlidewrightView& view = frame.View();
        const QPoint mark(view.viewport()->width() / 2, view.visualRect(view.model()->index(3, 1)).top());
        const QColor line = view.palette().color(QPalette::Text);
        const auto pixel = [&] { return view.viewport()->grab().toImage().pixelColor(mark); };
        // The pixel must differ beforehand, or finding the line's colour there later would prove
        // nothing.
        QVERIFY(pixel() != line);
        std::unique_ptr<QMimeData> data(view.MakeRowDragData(0));
        QDragEnterEvent enter(RowPoint(view, 3), Qt::MoveAction, data.get(), Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(view.viewport(), &enter);
        QCOMPARE(pixel(), line);
        QDragLeaveEvent leave;
        QCoreApplication::sendEvent(view.viewport(), &leave);
        QVERIFY(pixel() != line);
    }

    // A row dragged out of another window's list is no row of this one: it
    // is refused, and neither list changes.
    void rowOfAnotherListIsRefused()
    {
        MemoryProfile profile;
        CMainFrame source(profile);
        CMainFrame target(profile);
        source.show();
        target.show();
        OpenFixture(source, m_path);
        OpenFixture(target, m_path);
        CSlidewrightView& view = target.View();
        // Row 1 exists in both lists, so the refusal cannot come from a row number that is out of
        // range.
        std::unique_ptr<QMimeData> data(source.View().MakeRowDragData(1));
        const QPoint at = RowPoint(view, 3);
        QDragEnterEvent enter(at, Qt::MoveAction, data.get(), Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(view.viewport(), &enter);
        QVERIFY(!enter.isAccepted());
        // Sent although the enter was refused, so that the handling of the drop is tested by
        // itself.
        QDropEvent dropped(QPointF(at), Qt::MoveAction, data.get(), Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(view.viewport(), &dropped);
        QVERIFY(!dropped.isAccepted());
        QCOMPARE(Order(source), QStringLiteral("1 2 3 4 5"));
        QCOMPARE(Order(target), QStringLiteral("1 2 3 4 5"));
        QCOMPARE(target.Session().History().Count(), 0);
    }

    // Held near the bottom edge of a long list, a drag scrolls it on.
    void autoScroll()
    {
        MemoryProfile profile;
        CMainFrame frame(profile);
        frame.resize(480, 300);
        frame.show();
        // Sixty records in a window 300 pixels high leave plenty to scroll.
        OpenFixture(frame, m_path, 60);
        CSlidewrightView& view = frame.View();
        view.scrollToTop();
        QCOMPARE(view.verticalScrollBar()->value(), 0);
        std::unique_ptr<QMimeData> data(view.MakeRowDragData(0));
        const QPoint edge(20, view.viewport()->height() - 3);
        QDragEnterEvent enter(RowPoint(view, 0), Qt::MoveAction, data.get(), Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(view.viewport(), &enter);
        QDragMoveEvent move(edge, Qt::MoveAction, data.get(), Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(view.viewport(), &move);
        // No further move is sent: the check keeps the event loop running until the list has
        // scrolled by itself, or fails on timeout.
        QTRY_VERIFY(view.verticalScrollBar()->value() > 0);
        QDragLeaveEvent leave;
        QCoreApplication::sendEvent(view.viewport(), &leave);
    }
};

// Supplies main() with the application object that widgets need. The .moc include after it is
// required because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(TestRowDrags)
#include "tst_RowDrags.moc"
