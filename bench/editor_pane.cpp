// What the preview pane costs the window's thread after each edit or change
// of selection: the rows' script written and read back into a clip (the
// drawing itself runs on the pane's worker), for 10 and 1,000 records.
#include "BenchRecords.h"
#include "app/CurrentScript.h"
#include "base/MemoryProfile.h"
#include "base/SilentPrompt.h"
#include "model/SlidewrightDoc.h"
#include "preview/PreviewClip.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

namespace {

void BM_PaneScriptOnWindowThread(benchmark::State& state)
{
    SilentPrompt prompt(true);
    CSlidewrightDoc document(prompt);
    document.SetRecords(MakeBenchRecords(static_cast<int>(state.range(0)), true));
    const MemoryProfile profile;
    for (auto _ : state) {
        const QByteArray script = CurrentScript(document, profile);
        PreviewClip clip;
        benchmark::DoNotOptimize(clip.OpenText(script, ScriptFolder(document)));
    }
}
BENCHMARK(BM_PaneScriptOnWindowThread)->Arg(10)->Arg(1000)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
