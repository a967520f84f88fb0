// Peak memory of reading the hostile files: each case runs once in a fresh
// copy of this program (exec'd, so nothing of the benchmark's own memory
// counts), which reports its peak resident size (VmHWM) and peak address
// space (VmPeak). With the caps they stay at the "Baseline" case's (a small
// valid document) instead of growing to gigabytes.
#include "base/SilentPrompt.h"
#include "model/SlidewrightDoc.h"
#include "pictures/BitmapReader.h"
#include "pictures/PictureSize.h"
#include "support/HostileFiles.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

namespace {

// The fixtures written, removed when the benchmarks end.
std::vector<std::string>& FixturePaths()
{
    static std::vector<std::string> paths;
    return paths;
}

// Writes the bytes to the temporary folder and notes the path for main to remove. This runs in the
// benchmark process, before the fork; the child gets only the path, as an argument.
std::string Fixture(const char* name, const std::vector<std::uint8_t>& bytes)
{
    const std::string path =
        (std::filesystem::temp_directory_path() / (std::string("slidewright-bench-") + name)).string();
    HostileFiles::WriteFile(path, bytes);
    FixturePaths().push_back(path);
    return path;
}

// The kB value of one line of /proc/self/status ("VmHWM:    1234 kB").
long StatusKilobytes(const std::string& key)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        // The match must start the line and include the colon, so a longer key with the same
        // beginning does not count. atol then skips the blanks and stops at the unit: "VmHWM:
        // 1234 kB" gives 1234.
        if (line.rfind(key + ":", 0) == 0)
            return std::atol(line.c_str() + key.size() + 1);
    }
    return -1;
}

// The cases, by name; each reads one fixture.
const std::map<std::string, std::function<void(const std::string&)>>& Cases()
{
    static const std::map<std::string, std::function<void(const std::string&)>> cases = {
        {"document",
         [](const std::string& path) {
             SilentPrompt prompt(true);
             CSlidewrightDoc document(prompt);
             // The result is not checked: a refused file is as good a measurement as one that
             // opens.
             benchmark::DoNotOptimize(document.OnOpenDocument(path));
         }},
        {"png",
         [](const std::string& path) {
             int width = 0, height = 0;
             benchmark::DoNotOptimize(GetPictureSize(path, width, height));
         }},
        {"bitmap-pipe",
         [](const std::string& path) {
             // The file's bytes through a pipe, which tells no size.
             int channel[2];
             const std::vector<std::uint8_t> bytes = HostileFiles::ReadFile(path);
             // Nothing reads the pipe yet, so the whole file has to fit in the pipe's buffer; a
             // larger fixture would block here for good.
             if (pipe(channel) != 0 || write(channel[1], bytes.data(), bytes.size()) != ssize_t(bytes.size()))
                 std::abort();
             // With the write end closed the reader meets the end of the file after the last byte
             // instead of waiting for more.
             close(channel[1]);
             std::FILE* input = fdopen(channel[0], "rb");
             CBitmapReader reader;
             int width = 0, height = 0;
             benchmark::DoNotOptimize(reader.ReadBitmap(input, width, height));
             std::fclose(input);
         }},
    };
    return cases;
}

// Runs one case in a fresh process and sets the counters from what it reports.
void MeasurePeak(benchmark::State& state, const std::string& kind, const std::string& path)
{
    // Same order as RunCase's report: peak resident size first, then peak address space, both in
    // kB.
    long peaks[2] = {0, 0};
    for (auto _ : state) {
        int channel[2];
        if (pipe(channel) != 0) {
            state.SkipWithError("no pipe");
            return;
        }
        const pid_t child = fork();
        if (child == 0) {
            close(channel[0]);
            dup2(channel[1], STDOUT_FILENO);
            // The child's stdout is now the pipe. The four arguments, program name included, are
            // what main's argc == 4 test expects.
            execl("/proc/self/exe", "bench_hostile_memory", "--run-case", kind.c_str(), path.c_str(), nullptr);
            // Reached only when execl fails. _exit leaves without flushing stdio buffers or
            // running exit handlers copied from the parent.
            _exit(127);
        }
        // The parent must drop its own write end, or the read below would never see the end of the
        // pipe if the child died without reporting.
        close(channel[1]);
        const bool received = read(channel[0], peaks, sizeof peaks) == sizeof peaks;
        close(channel[0]);
        int status = 0;
        waitpid(child, &status, 0);
        // A crash, a kill by a signal, a missing report and a nonzero exit code (1, 2 or 127) all
        // end up here, so no counters are set from a case that broke off.
        if (!received || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("the case did not finish");
            return;
        }
    }
    state.counters["peak_rss_MB"] = static_cast<double>(peaks[0]) / 1024.0;
    state.counters["peak_vm_MB"] = static_cast<double>(peaks[1]) / 1024.0;
}

int RunCase(const std::string& kind, const std::string& path)
{
    const auto found = Cases().find(kind);
    if (found == Cases().end())
        return 2;
    found->second(path);
    // Both values are high-water marks, so memory the case has already freed still counts.
    const long report[2] = {StatusKilobytes("VmHWM"), StatusKilobytes("VmPeak")};
    // The report is raw longs on stdout, so a case must print nothing there itself, or its text
    // would be taken for the numbers.
    return write(STDOUT_FILENO, report, sizeof report) == sizeof report ? 0 : 1;
}

void BM_Baseline(benchmark::State& state)
{
    MeasurePeak(state, "document", Fixture("baseline.rps", HostileFiles::RecordReferences(1)));
}

void BM_RepeatedDictionary(benchmark::State& state)
{
    MeasurePeak(state, "document", Fixture("dictionaries.rps", HostileFiles::RepeatedDictionary(30000, 1000)));
}

void BM_SharedText(benchmark::State& state)
{
    MeasurePeak(state, "document", Fixture("shared-text.rps", HostileFiles::SharedText(20000, 60000)));
}

void BM_OverlappingText(benchmark::State& state)
{
    MeasurePeak(state, "document", Fixture("overlapping.rps", HostileFiles::SharedText(1000, 60000)));
}

void BM_RecordReferences(benchmark::State& state)
{
    MeasurePeak(state, "document", Fixture("references.rps", HostileFiles::RecordReferences(2000000)));
}

void BM_EndlessDocument(benchmark::State& state)
{
    // The device never comes to an end, so the reader has to stop by itself. It is passed directly
    // and not through Fixture, which would put it on the list of files main removes.
    MeasurePeak(state, "document", "/dev/zero");
}

void BM_PngHugeChunk(benchmark::State& state)
{
    MeasurePeak(state, "png", Fixture("huge-chunk.png", HostileFiles::PngWithHugeChunk("tEXt")));
}

void BM_BitmapFromPipe(benchmark::State& state)
{
    MeasurePeak(state, "bitmap-pipe", Fixture("wide-row.bmp", HostileFiles::BitmapHeaderOnly(700000000, 1, 20)));
}

} // namespace

// One pass is enough, as every pass starts a new process; without a fixed count the library would
// pick its own and repeat the case.
BENCHMARK(BM_Baseline)->Iterations(1);
BENCHMARK(BM_RepeatedDictionary)->Iterations(1);
BENCHMARK(BM_SharedText)->Iterations(1);
BENCHMARK(BM_OverlappingText)->Iterations(1);
BENCHMARK(BM_RecordReferences)->Iterations(1);
BENCHMARK(BM_EndlessDocument)->Iterations(1);
BENCHMARK(BM_PngHugeChunk)->Iterations(1);
BENCHMARK(BM_BitmapFromPipe)->Iterations(1);

int main(int argc, char** argv)
{
    // Tested before the library sees the arguments, since the child must run its case and leave
    // without starting the benchmarks again.
    if (argc == 4 && std::string(argv[1]) == "--run-case")
        return RunCase(argv[2], argv[3]);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The list fills while the benchmarks run, so it is complete only now.
    for (const std::string& path : FixturePaths())
        std::remove(path.c_str());
    return 0;
}
