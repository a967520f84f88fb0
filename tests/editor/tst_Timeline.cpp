#include "base/MemoryProfile.h"
#include "editor/EditHistory.h"
#include "editor/SlidewrightView.h"
#include "editor/TimelineGeometry.h"
#include "editor/TimelineView.h"
#include "model/RecordKind.h"
#include "model/RecordRows.h"
#include "model/TimeStamp.h"

#include <QAccessible>
#include <QApplication>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QWheelEvent>

#include <random>

namespace {

using namespace RecordKind;

void Add(RecordRows& rows, int kind, int ms, const std::string& reference = "", ColorValue value = kNoColor)
{
    rows.InsertRecordRow(kind, ms, reference, value, "", DefaultStamp(), -1);
}

// A picture, a cross fade, a colour, a fade of no length and a short
// picture: starts 0, 4, 5, 7 and 7 s.
void AddFive(RecordRows& rows)
{
    Add(rows, JpegPicture, 4000, "/pictures/a.jpg");
    Add(rows, CrossFade, 1000);
    Add(rows, FirstPaletteColor, 2000, "", 0);
    Add(rows, FadeIn, 0);
    Add(rows, PngPicture, 500, "/pictures/b.png");
}

QList<int> SelectedRows(const QItemSelectionModel& selection)
{
    QList<int> rows;
    for (const QModelIndex& index : selection.selectedRows())
        rows << index.row();
    std::sort(rows.begin(), rows.end());
    return rows;
}

QAccessibleInterface* BlockInterface(CTimelineView& view, int row)
{
    QAccessibleInterface* timeline = QAccessible::queryAccessibleInterface(&view);
    return timeline != nullptr ? timeline->child(row) : nullptr;
}

// The list and its timeline over the same rows, edits going to a history.
struct Timeline {
    MemoryProfile profile;
    RecordRows rows;
    EditHistory history{profile};
    CSlidewrightView list{rows, profile};
    CTimelineView view{rows, list, history};

    explicit Timeline(int width = 800)
    {
        AddFive(rows);
        view.resize(width, 110);
        view.show();
        if (!QTest::qWaitForWindowExposed(&view))
            qWarning("the timeline was not shown");
    }

    QWidget* Lane() { return view.viewport(); }
    QPoint Middle(int row) { return view.BlockRect(row).center(); }
    // A point on row's right edge, in the lane.
    QPoint Edge(int row) { return QPoint(view.BlockRect(row).right() + 1, view.BlockRect(row).center().y()); }
};

} // namespace

class TestTimeline : public QObject {
    Q_OBJECT

private slots:
    // Each block stands at its row's start and is as wide as its duration
    // at the zoom, from the scroll offset; effects are bands across the
    // lane's middle; a drag's trial duration moves the blocks after it.
    void blockRectangles_data()
    {
        QTest::addColumn<double>("zoom");
        QTest::addColumn<int>("scroll");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("trialRow");
        QTest::addColumn<int>("trialMs");
        QTest::addColumn<QList<int>>("lefts");
        QTest::addColumn<QList<int>>("widths");
        QTest::addColumn<int>("firstVisible");
        QTest::addColumn<int>("lastVisible");
        using L = QList<int>;
        QTest::newRow("40 px/s") << 40.0 << 0 << 800 << -1 << 0 << L{0, 160, 200, 280, 280} << L{160, 40, 80, 0, 20}
                                 << 0 << 4;
        QTest::newRow("10 px/s") << 10.0 << 0 << 800 << -1 << 0 << L{0, 40, 50, 70, 70} << L{40, 10, 20, 0, 5} << 0
                                 << 4;
        // 7.5 s at 15 px/s is 112.5 px: edges round half away from zero.
        QTest::newRow("15 px/s") << 15.0 << 0 << 800 << -1 << 0 << L{0, 60, 75, 105, 105} << L{60, 15, 30, 0, 8} << 0
                                 << 4;
        QTest::newRow("scrolled") << 40.0 << 100 << 200 << -1 << 0 << L{-100, 60, 100, 180, 180}
                                  << L{160, 40, 80, 0, 20} << 0 << 4;
        QTest::newRow("middle in view") << 40.0 << 170 << 100 << -1 << 0 << L{-170, -10, 30, 110, 110}
                                        << L{160, 40, 80, 0, 20} << 1 << 2;
        QTest::newRow("fade dragged to 2.5 s")
            << 40.0 << 0 << 800 << 1 << 2500 << L{0, 160, 260, 340, 340} << L{160, 100, 80, 0, 20} << 0 << 4;
    }

    void blockRectangles()
    {
        QFETCH(double, zoom);
        QFETCH(int, scroll);
        QFETCH(int, width);
        QFETCH(int, trialRow);
        QFETCH(int, trialMs);
        QFETCH(QList<int>, lefts);
        QFETCH(QList<int>, widths);
        RecordRows rows;
        AddFive(rows);
        TimelineGeometry geometry(rows);
        geometry.SetViewSize(width, 110);
        geometry.SetZoom(zoom);
        geometry.SetScroll(scroll);
        if (trialRow >= 0)
            geometry.SetTrial(trialRow, trialMs);
        QCOMPARE(geometry.Scroll(), scroll);
        const int lane = 110 - TimelineGeometry::kLaneTop - TimelineGeometry::kLaneBottomMargin;
        for (int row = 0; row < rows.GetRecordCount(); ++row) {
            const bool effect = row == 1 || row == 3;
            const QRect expected(lefts[row],
                                 effect ? TimelineGeometry::kLaneTop + lane / 4 : TimelineGeometry::kLaneTop,
                                 widths[row], effect ? lane / 2 : lane);
            QCOMPARE(geometry.BlockRect(row), expected);
        }
        QTEST(geometry.VisibleRows().first, "firstVisible");
        QTEST(geometry.VisibleRows().second, "lastVisible");
    }

    // Over 10,000 records the binary search finds the very blocks a walk
    // over every row finds, wherever the view stands.
    void visibleRowsOfALongPresentation()
    {
        RecordRows rows;
        std::mt19937 random(31);
        for (int i = 0; i < 10000; ++i)
            Add(rows, i % 2 ? CrossFade : JpegPicture, int(random() % 60) * 100, "/p.jpg");
        TimelineGeometry geometry(rows);
        geometry.SetViewSize(900, 110);
        geometry.SetZoom(40);
        for (int scroll : {0, 1, 12345, 250000, geometry.MaxScroll() / 2, geometry.MaxScroll()}) {
            geometry.SetScroll(scroll);
            int first = -1;
            int last = -1;
            for (int row = 0; row < rows.GetRecordCount(); ++row) {
                const QRect rect = geometry.BlockRect(row);
                if (rect.x() + rect.width() >= 0 && rect.x() <= 900) {
                    first = first < 0 ? row : first;
                    last = row;
                }
            }
            QCOMPARE(geometry.VisibleRows(), std::make_pair(first, last));
        }
    }

    // What a press takes at a point: a block, an edge (the first of those
    // that meet), or nothing; and the duration a dragged edge gives.
    void pointsAndDurations()
    {
        RecordRows rows;
        AddFive(rows);
        TimelineGeometry geometry(rows);
        geometry.SetViewSize(800, 110);
        geometry.SetZoom(40);
        const struct {
            QPoint pos;
            int block;
            int edge;
        } points[] = {{{100, 60}, 0, -1},  {{160, 60}, 1, 0},  {{163, 60}, 1, 0}, {{165, 60}, 1, -1},
                      {{170, 30}, -1, -1}, {{170, 60}, 1, -1}, {{280, 60}, 4, 2}, {{100, 10}, -1, -1},
                      {{500, 60}, -1, -1}, {{301, 60}, -1, 4}};
        for (const auto& point : points) {
            QCOMPARE(geometry.BlockAt(point.pos), point.block);
            QCOMPARE(geometry.EdgeAt(point.pos), point.edge);
        }
        const struct {
            int row;
            int x;
            int ms;
        } drags[] = {{0, 172, 4300}, {0, 161, 4000}, {0, 162, 4100},    {0, 10, 300},
                     {0, -50, 100},  {2, 260, 1500}, {2, 99999, 120000}};
        for (const auto& drag : drags)
            QCOMPARE(geometry.DurationAtX(drag.row, drag.x), drag.ms);
    }

    void rulerTimes()
    {
        QCOMPARE(FormatRulerTime(0, 1000), std::string("0:00"));
        QCOMPARE(FormatRulerTime(65000, 5000), std::string("1:05"));
        QCOMPARE(FormatRulerTime(2500, 500), std::string("0:02.5"));
        QCOMPARE(FormatRulerTime(3723000, 60000), std::string("62:03"));
    }

    // A block's right edge dragged with the mouse shows the new duration as
    // it moves, without touching the rows; the release makes it one step
    // of the history, which undo takes back whole. Esc drops the drag.
    void edgeDrag_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<QList<int>>("moves");
        QTest::addColumn<bool>("escape");
        QTest::addColumn<int>("ms");
        QTest::newRow("longer by 0.3 s") << 0 << QList<int>{5, 12} << false << 4300;
        QTest::newRow("out and back") << 0 << QList<int>{80, -40, 20} << false << 4500;
        QTest::newRow("colour shorter") << 2 << QList<int>{-20} << false << 1500;
        QTest::newRow("never below a tenth") << 0 << QList<int>{-300} << false << 100;
        QTest::newRow("under half a tenth") << 0 << QList<int>{1} << false << 4000;
        QTest::newRow("Esc") << 0 << QList<int>{40} << true << 4000;
    }

    void edgeDrag()
    {
        QFETCH(int, row);
        QFETCH(QList<int>, moves);
        QFETCH(bool, escape);
        QFETCH(int, ms);
        Timeline timeline;
        timeline.view.SetZoom(40);
        const int before = timeline.rows.GetRowDuration(row);
        const int nextLeft = timeline.view.BlockRect(row + 1).left();
        const QPoint edge = timeline.Edge(row);
        QTest::mousePress(timeline.Lane(), Qt::LeftButton, Qt::NoModifier, edge);
        QPoint at = edge;
        for (int dx : moves) {
            at = edge + QPoint(dx, 0);
            QTest::mouseMove(timeline.Lane(), at);
        }
        const int shown = timeline.view.Geometry().DurationAtX(row, at.x());
        QCOMPARE(timeline.view.Geometry().DurationOf(row), shown);
        QVERIFY(timeline.view.BlockName(row).contains(QString::number(shown / 1000.0, 'f', 1) + " s"));
        QCOMPARE(timeline.view.BlockRect(row + 1).left(), nextLeft + (shown - before) * 40 / 1000);
        QCOMPARE(timeline.rows.GetRowDuration(row), before);
        QCOMPARE(timeline.history.Count(), 0);
        if (escape)
            QTest::keyClick(&timeline.view, Qt::Key_Escape);
        QTest::mouseRelease(timeline.Lane(), Qt::LeftButton, Qt::NoModifier, at);

        QCOMPARE(timeline.rows.GetRowDuration(row), ms);
        QCOMPARE(timeline.view.BlockRect(row + 1).left(), nextLeft + (ms - before) * 40 / 1000);
        QCOMPARE(timeline.history.Count(), ms != before ? 1 : 0);
        if (ms == before)
            return;
        QCOMPARE(timeline.history.UndoText(), QString("Set Duration"));
        timeline.history.Undo();
        QCOMPARE(timeline.rows.GetRowDuration(row), before);
        QCOMPARE(timeline.view.BlockRect(row + 1).left(), nextLeft);
        timeline.history.Redo();
        QCOMPARE(timeline.rows.GetRowDuration(row), ms);
    }

    // The list's selection shows on the blocks (and to a screen reader);
    // a click on a block, or the arrows, Home and End, select its row in
    // the list, with Shift and Ctrl only where the list takes more than one
    // row.
    void selectionBothWays()
    {
        Timeline timeline;
        QItemSelectionModel& selection = *timeline.list.selectionModel();
        timeline.list.setSelectionMode(QAbstractItemView::SingleSelection);
        timeline.rows.SetCurrentRow(2);
        QVERIFY(timeline.view.IsRowSelected(2));
        QVERIFY(BlockInterface(timeline.view, 2)->state().selected);
        QVERIFY(!BlockInterface(timeline.view, 0)->state().selected);

        QTest::mouseClick(timeline.Lane(), Qt::LeftButton, Qt::NoModifier, timeline.Middle(0));
        QCOMPARE(timeline.rows.GetCurrentRow(), 0);
        QCOMPARE(SelectedRows(selection), QList<int>{0});
        QVERIFY(BlockInterface(timeline.view, 0)->state().selected);
        QTest::mouseClick(timeline.Lane(), Qt::LeftButton, Qt::ShiftModifier, timeline.Middle(2));
        QCOMPARE(SelectedRows(selection), QList<int>{2});

        timeline.list.setSelectionMode(QAbstractItemView::ExtendedSelection);
        QTest::mouseClick(timeline.Lane(), Qt::LeftButton, Qt::NoModifier, timeline.Middle(0));
        QTest::mouseClick(timeline.Lane(), Qt::LeftButton, Qt::ShiftModifier, timeline.Middle(2));
        QCOMPARE(SelectedRows(selection), (QList<int>{0, 1, 2}));
        QCOMPARE(timeline.rows.GetCurrentRow(), 2);
        QTest::mouseClick(timeline.Lane(), Qt::LeftButton, Qt::ControlModifier, timeline.Middle(1));
        QCOMPARE(SelectedRows(selection), (QList<int>{0, 2}));
        QVERIFY(!BlockInterface(timeline.view, 1)->state().selected);
        QTest::mouseClick(timeline.Lane(), Qt::LeftButton, Qt::ControlModifier, timeline.Middle(4));
        QCOMPARE(SelectedRows(selection), (QList<int>{0, 2, 4}));
        QCOMPARE(timeline.rows.GetCurrentRow(), 4);
        // Shift extends from the row last clicked without it.
        QTest::mouseClick(timeline.Lane(), Qt::LeftButton, Qt::ShiftModifier, timeline.Middle(2));
        QCOMPARE(SelectedRows(selection), (QList<int>{2, 3, 4}));
        QTest::mouseClick(timeline.Lane(), Qt::LeftButton, Qt::ShiftModifier, timeline.Middle(0));
        QCOMPARE(SelectedRows(selection), (QList<int>{0, 1, 2, 3, 4}));
        QCOMPARE(timeline.rows.GetCurrentRow(), 0);

        // The keys go from block to block, Shift extending.
        QTest::keyClick(&timeline.view, Qt::Key_Right);
        QCOMPARE(SelectedRows(selection), QList<int>{1});
        QTest::keyClick(&timeline.view, Qt::Key_End, Qt::ShiftModifier);
        QCOMPARE(SelectedRows(selection), (QList<int>{1, 2, 3, 4}));
        QCOMPARE(timeline.rows.GetCurrentRow(), 4);
        QTest::keyClick(&timeline.view, Qt::Key_Right);
        QCOMPARE(timeline.rows.GetCurrentRow(), 4);
        QTest::keyClick(&timeline.view, Qt::Key_Left);
        QCOMPARE(SelectedRows(selection), QList<int>{3});
        QTest::keyClick(&timeline.view, Qt::Key_Home);
        QCOMPARE(SelectedRows(selection), QList<int>{0});
    }

    // A screen reader finds one item per record, named by its kind, its
    // duration and its picture's file or its colour, where it is drawn.
    void accessibleBlocks()
    {
        Timeline timeline;
        Add(timeline.rows, CustomColor, 1500, "", 0x00302010);
        QAccessibleInterface* list = QAccessible::queryAccessibleInterface(&timeline.view);
        QVERIFY(list);
        QCOMPARE(list->role(), QAccessible::List);
        QCOMPARE(list->childCount(), 6);
        const QStringList names = {"JPEG Picture, 4.0 s, a.jpg", "Cross Fade, 1.0 s",
                                   "Color 'black', 2.0 s",       "Fade In, 0.0 s",
                                   "PNG Picture, 0.5 s, b.png",  "Custom color, 1.5 s, #102030"};
        for (int row = 0; row < names.size(); ++row) {
            QAccessibleInterface* block = list->child(row);
            QCOMPARE(block->text(QAccessible::Name), names[row]);
            QCOMPARE(block->role(), QAccessible::ListItem);
            QCOMPARE(list->indexOfChild(block), row);
            QCOMPARE(block->parent(), list);
        }
        const QRect first = list->child(0)->rect();
        QCOMPARE(first.size(), timeline.view.BlockRect(0).size());
        QCOMPARE(list->childAt(first.center().x(), first.center().y()), list->child(0));
        timeline.rows.RemoveRows(0, 6);
        QCOMPARE(list->childCount(), 0);
    }

    // Pictures show their thumbnails and colours their colour.
    void picturesAndColours()
    {
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const QString path = folder.filePath("red.png");
        QImage red(64, 48, QImage::Format_RGB32);
        red.fill(QColor(220, 0, 0));
        QVERIFY(red.save(path));
        Timeline timeline;
        timeline.rows.DeleteAll();
        Add(timeline.rows, PngPicture, 4000, path.toStdString());
        Add(timeline.rows, CustomColor, 2000, "", 0x00302010);
        timeline.view.SetZoom(40);
        const QRect picture = timeline.view.BlockRect(0);
        const QPoint inPicture(picture.left() + 10, picture.center().y());
        QTRY_COMPARE(timeline.Lane()->grab().toImage().pixelColor(inPicture), QColor(220, 0, 0));
        const QImage shown = timeline.Lane()->grab().toImage();
        QCOMPARE(shown.pixelColor(timeline.view.BlockRect(1).center() + QPoint(10, 10)), QColor(0x10, 0x20, 0x30));
    }

    // A click or drag on the ruler moves the playhead and asks for that
    // time; the wheel scrolls, Ctrl+wheel zooms around the pointer; the
    // list's current row is scrolled into view.
    void rulerAndWheel()
    {
        Timeline timeline(300);
        for (int i = 0; i < 100; ++i)
            Add(timeline.rows, FadeOut, 10000);
        timeline.view.SetZoom(40);
        // The end mark, current after the inserts, took the view to the end.
        timeline.view.ScrollToTime(0);
        QSignalSpy seeks(&timeline.view, &CTimelineView::seekRequested);
        QTest::mousePress(timeline.Lane(), Qt::LeftButton, Qt::NoModifier, QPoint(100, 8));
        QTest::mouseMove(timeline.Lane(), QPoint(120, 8));
        QTest::mouseRelease(timeline.Lane(), Qt::LeftButton, Qt::NoModifier, QPoint(120, 8));
        QCOMPARE(seeks.size(), 2);
        QCOMPARE(seeks[0][0].toInt(), 2500);
        QCOMPARE(seeks[1][0].toInt(), 3000);
        QCOMPARE(timeline.view.Playhead(), 3000);
        QCOMPARE(timeline.rows.GetCurrentRow(), timeline.rows.GetRowCount() - 1);

        auto wheel = [&](int notches, Qt::KeyboardModifiers modifiers) {
            const QPointF at(150, 60);
            QWheelEvent event(at, timeline.Lane()->mapToGlobal(at), QPoint(), QPoint(0, notches * 120), Qt::NoButton,
                              modifiers, Qt::NoScrollPhase, false);
            QApplication::sendEvent(timeline.Lane(), &event);
        };
        wheel(-2, Qt::NoModifier);
        QCOMPARE(timeline.view.Geometry().Scroll(), 120);
        QCOMPARE(timeline.view.horizontalScrollBar()->value(), 120);
        // The time under the pointer stays, to the pixel.
        const long long under = timeline.view.Geometry().TimeAtX(150);
        wheel(1, Qt::ControlModifier);
        QCOMPARE(timeline.view.Geometry().Zoom(), 50.0);
        QVERIFY(std::abs(timeline.view.Geometry().TimeAtX(150) - under) <= 1000 / 50);
        wheel(-1, Qt::ControlModifier);
        QCOMPARE(timeline.view.Geometry().Zoom(), 40.0);
        QVERIFY(std::abs(timeline.view.Geometry().TimeAtX(150) - under) <= 1000 / 40);

        // A row made current in the list comes into view.
        timeline.rows.SetCurrentRow(90);
        QVERIFY(timeline.view.BlockRect(90).intersects(timeline.Lane()->rect()));
    }
};

QTEST_MAIN(TestTimeline)
#include "tst_Timeline.moc"
