// The recovery copy of a 10,000-record document with unsaved changes: what
// the window's thread spends on it (copying the records and handing them to
// the worker; it should stay under 5 ms), and the whole copy until it is on
// disk, which the worker builds and writes while the window goes on.
#include "BenchRecords.h"
#include "app/EditorSession.h"
#include "app/MainFrame.h"
#include "app/RecoveryCopies.h"
#include "base/MemoryProfile.h"
#include "editor/EditHistory.h"
#include "model/SlidewrightDoc.h"

#include <QEventLoop>
#include <QObject>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace {

// A state folder of the benchmark's own, removed at its end.
struct StateFolder {
    std::filesystem::path path;
    StateFolder()
    {
        std::string name = (std::filesystem::temp_directory_path() / "slidewright-bench-state-XXXXXX").string();
        path = mkdtemp(name.data());
        setenv("XDG_STATE_HOME", path.c_str(), 1);
    }
    ~StateFolder() { std::filesystem::remove_all(path); }
};

struct Editor {
    MemoryProfile profile;
    std::unique_ptr<CMainFrame> frame;

    explicit Editor(int count)
    {
        profile.WriteProfileInt("Editor", "AutosaveSeconds", 60);
        frame = std::make_unique<CMainFrame>(profile);
        frame->Session().Document().SetRecords(MakeBenchRecords(count, true));
        frame->Session().History().MarkUnsaved();
    }
    CSlidewrightDoc& Document() { return frame->Session().Document(); }
    RecoveryCopies& Copies() { return frame->Session().Recovery(); }

    // An edit of a row, as the list makes one: the copy collects the rows anew.
    void EditRow(int duration)
    {
        RecordRows& rows = Document().GetRows();
        CRealPixRecord record = rows.GetRecord(0);
        record.duration = 1000 + duration % 1000;
        rows.ReplaceRecord(0, record);
    }

    void WaitForCopy()
    {
        QEventLoop loop;
        QObject::connect(&Copies(), &RecoveryCopies::copyWritten, &loop, &QEventLoop::quit);
        QTimer::singleShot(60000, &loop, &QEventLoop::quit);
        loop.exec();
    }
};

void BM_AutosaveWindowThread(benchmark::State& state)
{
    StateFolder folder;
    Editor editor(static_cast<int>(state.range(0)));
    int turn = 0;
    for (auto _ : state) {
        state.PauseTiming();
        editor.EditRow(++turn);
        state.ResumeTiming();
        editor.Copies().WriteNow();
        state.PauseTiming();
        editor.WaitForCopy();
        state.ResumeTiming();
    }
    state.counters["records"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_AutosaveWindowThread)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_AutosaveUntilOnDisk(benchmark::State& state)
{
    StateFolder folder;
    Editor editor(static_cast<int>(state.range(0)));
    int turn = 0;
    for (auto _ : state) {
        editor.EditRow(++turn);
        editor.Copies().WriteNow();
        editor.WaitForCopy();
    }
    state.counters["records"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_AutosaveUntilOnDisk)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace
