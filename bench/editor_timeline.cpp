// The timeline over a long presentation: its redraw after an edit of one
// record (one frame is 16 ms; it should stay well inside it at 10,000
// records, as at 10, since only the blocks in view are drawn), and a 50 ms
// timer kept served while a block's edge is dragged as fast as the mouse
// events come, each move drawn before the next.
#include "BenchRecords.h"
#include "base/MemoryProfile.h"
#include "editor/EditHistory.h"
#include "editor/SlidewrightView.h"
#include "editor/TimelineView.h"
#include "editor/edits/ReplaceRecordEdit.h"
#include "model/RecordRows.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>

namespace {

// A mouse event at pos in widget, as the window system delivers it.
void SendMouse(QWidget* widget, QEvent::Type type, QPoint pos, Qt::MouseButtons buttons)
{
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, QPointF(pos), QPointF(widget->mapToGlobal(pos)), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

// count records in a list and its timeline, the timeline shown at the
// middle of the presentation.
struct Timeline {
    MemoryProfile profile;
    RecordRows rows;
    EditHistory history{profile};
    CSlidewrightView list{rows, profile};
    CTimelineView view{rows, list, history};
    int middle = 0;

    explicit Timeline(int count)
    {
        rows.InsertRecords(0, MakeBenchRecords(count, true));
        middle = count / 2;
        view.resize(1200, 120);
        view.show();
        view.SetZoom(40);
        QCoreApplication::processEvents();
        view.ScrollToTime(view.Geometry().StartOf(middle));
        view.viewport()->repaint();
    }
};

// One edit of a record in view through the history (as the edge drag
// makes it), the event loop's turn after it, until the timeline has drawn
// itself again.
void BM_TimelineRedrawAfterEdit(benchmark::State& state)
{
    Timeline timeline(static_cast<int>(state.range(0)));
    const int row = timeline.middle;
    int ms = timeline.rows.GetRowDuration(row);
    for (auto _ : state) {
        ms = ms == 3000 ? 3100 : 3000;
        CRealPixRecord record = timeline.rows.GetRecord(row);
        record.duration = ms;
        timeline.history.Push(new ReplaceRecordEdit(timeline.rows, row, record, QStringLiteral("Set Duration")));
        QCoreApplication::processEvents(); // the list's and the timeline's updates of the turn
        timeline.view.viewport()->repaint();
    }
    state.counters["blocks_in_view"] =
        timeline.view.Geometry().VisibleRows().second - timeline.view.Geometry().VisibleRows().first + 1;
}
BENCHMARK(BM_TimelineRedrawAfterEdit)->Arg(10)->Arg(10000)->Unit(benchmark::kMillisecond);

// The redraw alone, no edit; zoomed out as far as it goes, hundreds of
// blocks are in view.
void BM_TimelineRedraw(benchmark::State& state)
{
    Timeline timeline(static_cast<int>(state.range(0)));
    if (state.range(1) != 0)
        timeline.view.SetZoom(TimelineGeometry::kMinZoom);
    for (auto _ : state)
        timeline.view.viewport()->repaint();
    state.counters["blocks_in_view"] =
        timeline.view.Geometry().VisibleRows().second - timeline.view.Geometry().VisibleRows().first + 1;
}
BENCHMARK(BM_TimelineRedraw)
    ->ArgsProduct({{10, 10000}, {0, 1}})
    ->ArgNames({"records", "zoomed_out"})
    ->Unit(benchmark::kMillisecond);

// An edge dragged back and forth for a second, a mouse move after every
// turn of the event loop, each drawn; a 50 ms timer meanwhile. The
// longest wait between its ticks should stay near 50 ms.
void BM_TimerThroughEdgeDrag(benchmark::State& state)
{
    Timeline timeline(static_cast<int>(state.range(0)));
    QWidget* lane = timeline.view.viewport();
    const QRect block = timeline.view.BlockRect(timeline.middle);
    const QPoint edge(block.right() + 1, block.center().y());
    qint64 longest = 0;
    int ticks = 0;
    int moves = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        qint64 last = 0;
        QTimer timer;
        timer.setInterval(50);
        QObject::connect(&timer, &QTimer::timeout, [&] {
            const qint64 now = clock.nsecsElapsed();
            longest = std::max(longest, now - last);
            last = now;
            ++ticks;
        });
        timer.start();
        SendMouse(lane, QEvent::MouseButtonPress, edge, Qt::LeftButton);
        for (int i = 0; clock.elapsed() < 1000; ++i, ++moves) {
            SendMouse(lane, QEvent::MouseMove, edge + QPoint(i % 80, 0), Qt::LeftButton);
            lane->repaint();
            QCoreApplication::processEvents();
        }
        SendMouse(lane, QEvent::MouseButtonRelease, edge + QPoint(40, 0), Qt::NoButton);
        timeline.history.Undo();
    }
    const double n = double(state.iterations());
    state.counters["longest_tick_gap_ms"] = double(longest) / 1e6;
    state.counters["ticks_per_s"] = ticks / n;
    state.counters["moves_per_s"] = moves / n;
}
BENCHMARK(BM_TimerThroughEdgeDrag)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
