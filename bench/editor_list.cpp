// The record list over a long presentation: opening a 10,000-record document
// until its rows are on the screen, and inserting one record into a list of
// 10 or of 10,000 (the two should cost the same: the model passes inserts on
// and never resets for them), also through the main window's Insert command
// and its undo stack, whose actions, panes and title follow once per turn of
// the event loop; and Delete All of 10,000 rows and its Undo through the
// window, Select All and Delete of 10,000 rows and its Undo, and Set
// Duration of 10,000 selected rows (each should stay under 50 ms); and
// Delete of every other row, a selection of 5,000 runs, and its Undo.
#include "BenchRecords.h"
#include "app/EditorSession.h"
#include "app/MainFrame.h"
#include "base/MemoryProfile.h"
#include "base/SilentPrompt.h"
#include "base/ui/UiHooks.h"
#include "editor/CommandTable.h"
#include "editor/SlidewrightView.h"
#include "model/RecordKind.h"
#include "model/SlidewrightDoc.h"
#include "model/TimeStamp.h"

#include <QAction>
#include <QCoreApplication>
#include <QDialog>
#include <QEventLoop>
#include <QItemSelectionModel>
#include <QLineEdit>

#include <benchmark/benchmark.h>

#include <filesystem>
#include <functional>
#include <string>

namespace {

// Lets the view lay out and paint what is now visible.
void ShowNow(CSlidewrightView& view)
{
    QCoreApplication::processEvents();
    view.viewport()->repaint();
}

struct Window {
    SilentPrompt prompt{true};
    CSlidewrightDoc doc{prompt};
    MemoryProfile profile;
    CSlidewrightView view{doc.GetRows(), profile};

    // Short enough that ten rows fill it: a list of 10 and one of 10,000
    // paint the same rows.
    explicit Window(int height = 700)
    {
        view.resize(900, height);
        view.show();
        ShowNow(view);
    }
};

void BM_OpenDocumentShown(benchmark::State& state)
{
    const std::string path = (std::filesystem::temp_directory_path() / "slidewright-bench-editor-list.rps").string();
    {
        SilentPrompt prompt(true);
        CSlidewrightDoc source(prompt);
        source.SetRecords(MakeBenchRecords(static_cast<int>(state.range(0)), true));
        if (!source.OnSaveDocument(path))
            state.SkipWithError("could not save the document");
    }
    Window window;
    for (auto _ : state) {
        if (!window.doc.OnOpenDocument(path))
            state.SkipWithError("could not open the document");
        ShowNow(window.view);
    }
    state.counters["rows"] = window.view.model()->rowCount();
    std::filesystem::remove(path);
}
BENCHMARK(BM_OpenDocumentShown)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// The window shows count records with the end mark current, where Insert
// puts a new record.
RecordRows& ShowListEndingCurrent(Window& window, int count)
{
    RecordRows& rows = window.doc.GetRows();
    window.doc.SetRecords(MakeBenchRecords(count, true));
    rows.SetCurrentRow(rows.GetRowCount() - 1);
    ShowNow(window.view);
    return rows;
}

// One insert with the end mark current, as Insert does, until the view has
// laid the list out and painted it again; the record goes again, untimed.
void BM_InsertRecordShown(benchmark::State& state)
{
    Window window(150);
    RecordRows& rows = ShowListEndingCurrent(window, static_cast<int>(state.range(0)));
    for (auto _ : state) {
        const int row = rows.InsertRecordRow(RecordKind::FadeIn, 5000, "", kNoColor, "", DefaultStamp(), -1);
        ShowNow(window.view);
        state.PauseTiming();
        rows.SetCurrentRow(row);
        rows.DeleteRecord();
        ShowNow(window.view);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_InsertRecordShown)->Arg(10)->Arg(10000)->Unit(benchmark::kMicrosecond);

// The insert alone: the rows, the model's begin/end calls and the view's
// bookkeeping, without the event loop.
void BM_InsertRecord(benchmark::State& state)
{
    Window window(150);
    RecordRows& rows = ShowListEndingCurrent(window, static_cast<int>(state.range(0)));
    for (auto _ : state) {
        const int row = rows.InsertRecordRow(RecordKind::FadeIn, 5000, "", kNoColor, "", DefaultStamp(), -1);
        state.PauseTiming();
        rows.SetCurrentRow(row);
        rows.DeleteRecord();
        state.ResumeTiming();
    }
    ShowNow(window.view);
}
BENCHMARK(BM_InsertRecord)->Arg(10)->Arg(10000)->Unit(benchmark::kMicrosecond);

// A main window showing count records, the end mark current.
struct Frame {
    MemoryProfile profile;
    CMainFrame frame{profile};

    explicit Frame(int count)
    {
        frame.resize(900, 300);
        frame.show();
        CSlidewrightDoc& doc = frame.Session().Document();
        doc.SetRecords(MakeBenchRecords(count, true));
        doc.GetRows().SetCurrentRow(doc.GetRows().GetRowCount() - 1);
        ShowNow(frame.View());
    }

    // The command runs as from its menu, and the window's queued update of
    // its actions, panes and title follows.
    void Run(int command)
    {
        frame.Commands().Action(command)->trigger();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
    }
};

// One Insert Fade In through the window: the command, its step on the undo
// stack and the window's update, but no painting; the step is undone, untimed.
void BM_InsertThroughWindow(benchmark::State& state)
{
    Frame window(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        window.Run(Command::InsertFadeIn);
        state.PauseTiming();
        window.Run(Command::EditUndo);
        ShowNow(window.frame.View());
        state.ResumeTiming();
    }
}
BENCHMARK(BM_InsertThroughWindow)->Arg(10)->Arg(10000)->Unit(benchmark::kMicrosecond);

// One step and its Undo, each until the list is painted again: the step
// is timed and its Undo not, or (undoTimed) the other way round. prepare
// runs untimed before each step.
void TimeStepAndUndo(benchmark::State& state, Frame& window, const std::function<void()>& prepare,
                     const std::function<void()>& step, bool undoTimed)
{
    CSlidewrightView& view = window.frame.View();
    for (auto _ : state) {
        state.PauseTiming();
        prepare();
        if (!undoTimed)
            state.ResumeTiming();
        step();
        ShowNow(view);
        if (undoTimed)
            state.ResumeTiming();
        else
            state.PauseTiming();
        window.Run(Command::EditUndo);
        ShowNow(view);
        if (!undoTimed)
            state.ResumeTiming();
    }
}

void DeleteAll(benchmark::State& state, bool undoTimed)
{
    Frame window(static_cast<int>(state.range(0)));
    TimeStepAndUndo(
        state, window, [] {}, [&] { window.Run(Command::EditDeleteAll); }, undoTimed);
}

// Delete All of every row; undone, untimed.
void BM_DeleteAllThroughWindow(benchmark::State& state)
{
    DeleteAll(state, false);
}
BENCHMARK(BM_DeleteAllThroughWindow)->Arg(10000)->Unit(benchmark::kMillisecond);

// Undo of Delete All: every row back.
void BM_UndoDeleteAllThroughWindow(benchmark::State& state)
{
    DeleteAll(state, true);
}
BENCHMARK(BM_UndoDeleteAllThroughWindow)->Arg(10000)->Unit(benchmark::kMillisecond);

void SelectAllDelete(benchmark::State& state, bool undoTimed)
{
    Frame window(static_cast<int>(state.range(0)));
    TimeStepAndUndo(
        state, window, [] {},
        [&] {
            window.Run(Command::EditSelectAll);
            window.Run(Command::EditDelete);
        },
        undoTimed);
}

// Select All and Delete of every record; undone, untimed.
void BM_SelectAllDeleteThroughWindow(benchmark::State& state)
{
    SelectAllDelete(state, false);
}
BENCHMARK(BM_SelectAllDeleteThroughWindow)->Arg(10000)->Unit(benchmark::kMillisecond);

// Its Undo: every record back where it stood.
void BM_UndoSelectAllDeleteThroughWindow(benchmark::State& state)
{
    SelectAllDelete(state, true);
}
BENCHMARK(BM_UndoSelectAllDeleteThroughWindow)->Arg(10000)->Unit(benchmark::kMillisecond);

// Delete of every other record (a selection of count / 2 runs), selected
// untimed before each.
void DeleteEveryOther(benchmark::State& state, bool undoTimed)
{
    Frame window(static_cast<int>(state.range(0)));
    CSlidewrightView& view = window.frame.View();
    QItemSelection everyOther;
    for (int row = 0; row < view.model()->rowCount() - 1; row += 2)
        everyOther.select(view.model()->index(row, 0), view.model()->index(row, 3));
    TimeStepAndUndo(
        state, window, [&] { view.selectionModel()->select(everyOther, QItemSelectionModel::ClearAndSelect); },
        [&] { window.Run(Command::EditDelete); }, undoTimed);
}

void BM_DeleteEveryOtherThroughWindow(benchmark::State& state)
{
    DeleteEveryOther(state, false);
}
BENCHMARK(BM_DeleteEveryOtherThroughWindow)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// Its Undo: every other record back in its place.
void BM_UndoDeleteEveryOtherThroughWindow(benchmark::State& state)
{
    DeleteEveryOther(state, true);
}
BENCHMARK(BM_UndoDeleteEveryOtherThroughWindow)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// Set Duration of every record (the dialog answered at once) until the list
// is painted again; undone, untimed.
void BM_SetDurationThroughWindow(benchmark::State& state)
{
    Frame window(static_cast<int>(state.range(0)));
    window.Run(Command::EditSelectAll);
    for (auto _ : state) {
        UiHooks::QueueDialogFiller([](QDialog& dialog) {
            dialog.findChild<QLineEdit*>("duration")->setText(QStringLiteral("2.5"));
            dialog.accept();
        });
        window.Run(Command::EditSetDuration);
        ShowNow(window.frame.View());
        state.PauseTiming();
        const RecordRows& rows = window.frame.Session().Document().GetRows();
        if (rows.GetRowDuration(0) != 2500 || rows.GetRowDuration(rows.GetRecordCount() - 1) != 2500)
            state.SkipWithError("Set Duration did not reach every record");
        window.Run(Command::EditUndo);
        ShowNow(window.frame.View());
        state.ResumeTiming();
    }
}
BENCHMARK(BM_SetDurationThroughWindow)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace
