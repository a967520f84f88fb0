// The script writer over large presentations: N records over N / 10 distinct
// pictures (picture, wipe, picture, wipe ...), picture list included. The
// time should grow linearly with N: each record's picture handle is found
// without searching the list.
#include "base/Format.h"
#include "model/Color.h"
#include "model/RecordKind.h"
#include "model/RecordRows.h"
#include "model/TimeStamp.h"
#include "script/PictureList.h"
#include "script/ScriptWriter.h"

#include <benchmark/benchmark.h>

#include <sstream>

namespace {

RecordRows MakePresentation(int records)
{
    RecordRows rows;
    const int pictures = records / 10;
    for (int i = 0; i < records; ++i) {
        if (i % 2 == 0) {
            const std::string path = Format("/bench/pictures/picture%06d.jpg", (i / 2) % pictures);
            rows.InsertRecordRow(RecordKind::JpegPicture, 10000, path, kNoColor, "", DefaultStamp(), -1);
        } else {
            rows.InsertRecordRow(RecordKind::WipeRight + i % 8, 3000, "", kNoColor, "", DefaultStamp(), -1);
        }
    }
    return rows;
}

void BM_WriteScript(benchmark::State& state)
{
    const int records = static_cast<int>(state.range(0));
    const RecordRows rows = MakePresentation(records);
    ScriptDocument document;
    document.pathName = "/bench/show.rps";
    document.title = "show";
    document.player.width = 640;
    document.player.height = 480;
    document.player.background = 0;
    std::size_t bytes = 0;
    for (auto _ : state) {
        const PictureList pictures = CollectPictures(rows);
        std::ostringstream out;
        benchmark::DoNotOptimize(
            WriteScript(out, rows, document, pictures, "show.rp", PublishMode::Local, ScriptSettings{}));
        bytes = out.str().size();
    }
    state.SetComplexityN(records);
    state.counters["script_bytes"] = static_cast<double>(bytes);
}

} // namespace

BENCHMARK(BM_WriteScript)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

BENCHMARK_MAIN();
