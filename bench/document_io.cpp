// Saving and opening documents of 1,000 to 100,000 records: the cost should
// grow in step with the number of records.
#include "BenchRecords.h"
#include "base/SilentPrompt.h"
#include "model/RecordKind.h"
#include "model/SlidewrightDoc.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

// The caller removes the file itself; "save.rps" becomes slidewright-bench-save.rps in the
// system's temporary folder.
std::string BenchFile(const char* name)
{
    return (std::filesystem::temp_directory_path() / (std::string("slidewright-bench-") + name)).string();
}

// The flag is cleared last, so that filling the document does not leave it marked as changed. The
// cross fades get no link here.
void FillDocument(CSlidewrightDoc& doc, int count)
{
    doc.OnNewDocument();
    doc.SetRecords(MakeBenchRecords(count, false));
    doc.SetModifiedFlag(false);
}

void BM_SaveDocument(benchmark::State& state)
{
    SilentPrompt prompt(true);
    CSlidewrightDoc doc(prompt);
    FillDocument(doc, static_cast<int>(state.range(0)));
    const std::string path = BenchFile("save.rps");
    CRealPixRecord edited = doc.GetRows().GetRecord(0);
    edited.duration = 1000;
    // The row replacement is timed together with the save.
    for (auto _ : state) {
        // A document with an edited row, as the editor saves it.
        doc.GetRows().ReplaceRecord(0, edited);
        if (Result saved = doc.OnSaveDocument(path); !saved)
            state.SkipWithError(saved.GetMessage().c_str());
    }
    // The record count is the N against which Complexity() below fits the times.
    state.SetComplexityN(state.range(0));
    std::filesystem::remove(path);
}

void BM_OpenDocument(benchmark::State& state)
{
    SilentPrompt prompt(true);
    CSlidewrightDoc doc(prompt);
    FillDocument(doc, static_cast<int>(state.range(0)));
    const std::string path = BenchFile("open.rps");
    // Written once before the loop, so only opening is timed.
    doc.OnSaveDocument(path);
    for (auto _ : state) {
        // A new document each pass keeps earlier rows out of the measurement; its construction and
        // destruction are timed too.
        CSlidewrightDoc loaded(prompt);
        if (Result opened = loaded.OnOpenDocument(path); !opened)
            state.SkipWithError(opened.GetMessage().c_str());
        benchmark::DoNotOptimize(loaded.GetRows().GetRowCount());
    }
    state.SetComplexityN(state.range(0));
    std::filesystem::remove(path);
}

} // namespace

// Each size is ten times the last, so linear cost shows as roughly tenfold times.
BENCHMARK(BM_SaveDocument)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_OpenDocument)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity();

BENCHMARK_MAIN();
