// What the clipboard and drag commands cost: deciding whether Paste may run
// (worked out at every clipboard change; a file list means opening each of
// its files to tell its type), and a row moved by a drag in a list of 10 or
// of 10,000 records, through the undo stack (each should stay well under a
// frame).
#include "BenchRecords.h"
#include "base/MemoryProfile.h"
#include "base/SilentPrompt.h"
#include "editor/ClipboardCommands.h"
#include "editor/EditHistory.h"
#include "editor/RecordMimeData.h"
#include "editor/edits/MoveRecordsEdit.h"
#include "model/SlidewrightDoc.h"

#include <QMimeData>
#include <QUrl>

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>

namespace {

void BM_CanPasteRecord(benchmark::State& state)
{
    CRealPixRecord record;
    record.kind = RecordKind::CrossFade;
    record.duration = 8000;
    record.text = "http://example.org/next";
    const std::unique_ptr<QMimeData> data(MakeRecordMimeData(record));
    for (auto _ : state)
        benchmark::DoNotOptimize(ClipboardCommands::CanPasteData(data.get()));
}
BENCHMARK(BM_CanPasteRecord);

void BM_CanPasteColorText(benchmark::State& state)
{
    QMimeData data;
    data.setText(QStringLiteral("  RGB(0, 0, 128)  "));
    for (auto _ : state)
        benchmark::DoNotOptimize(ClipboardCommands::CanPasteData(&data));
}
BENCHMARK(BM_CanPasteColorText);

// The worst case: a long list of text files, every one opened, none a picture.
void BM_CanPasteFileList(benchmark::State& state)
{
    const std::filesystem::path path = std::filesystem::temp_directory_path() / "slidewright-bench-clipboard.txt";
    std::ofstream(path) << "no picture\n";
    QList<QUrl> urls;
    for (int i = 0; i < state.range(0); ++i)
        urls << QUrl::fromLocalFile(QString::fromStdString(path.string()));
    QMimeData data;
    data.setUrls(urls);
    for (auto _ : state)
        benchmark::DoNotOptimize(ClipboardCommands::CanPasteData(&data));
    std::filesystem::remove(path);
}
BENCHMARK(BM_CanPasteFileList)->Arg(1)->Arg(100)->Unit(benchmark::kMicrosecond);

// A drag of the first row to the end and its undo.
void BM_DragRowAndUndo(benchmark::State& state)
{
    SilentPrompt prompt(true);
    CSlidewrightDoc doc(prompt);
    doc.SetRecords(MakeBenchRecords(static_cast<int>(state.range(0)), true));
    MemoryProfile profile;
    EditHistory history(profile, &doc);
    RecordRows& rows = doc.GetRows();
    for (auto _ : state) {
        PushRowDrag(rows, history, 0, rows.GetRowCount() - 1, false);
        history.Undo();
    }
}
BENCHMARK(BM_DragRowAndUndo)->Arg(10)->Arg(10000)->Unit(benchmark::kMicrosecond);

} // namespace
