// The player on one core. A 640 x 480 wipe (and push and cross fade) between
// two JPEGs must draw 60 frames a second or more; a clip of 1,000 pictures
// (each 1600 x 1200, 7.7 MB decoded) must stay under 200 MB while it plays.
#include "preview/FrameRenderer.h"
#include "preview/PreviewClip.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QThreadPool>

#include <fstream>
#include <sched.h>
#include <string>

namespace {

// A picture with detail in it, so the JPEG decoder has real work.
void WritePicture(const QString& path, const QSize& size, int seed)
{
    QImage image(size, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, size.width(), size.height());
    gradient.setColorAt(0, QColor::fromHsv(seed * 37 % 360, 200, 230));
    gradient.setColorAt(1, QColor::fromHsv(seed * 91 % 360, 255, 90));
    painter.fillRect(image.rect(), gradient);
    for (int i = 0; i < 60; ++i) {
        painter.setBrush(QColor::fromHsv((seed + i) * 53 % 360, 180, 200));
        painter.drawEllipse(QPoint((i * 97 + seed) % size.width(), (i * 61) % size.height()), 40, 30);
    }
    painter.end();
    image.save(path, "JPEG", 85);
}

QByteArray Head(int duration)
{
    return QByteArrayLiteral("<imfl>\n<head width=\"640\" height=\"480\" bitrate=\"1\" timeformat=\"milliseconds\" "
                             "duration=\"") +
           QByteArray::number(duration) + "\"/>\n";
}

// The resident memory of this process in kilobytes.
long ResidentKilobytes()
{
    std::ifstream status("/proc/self/status");
    std::string key;
    while (status >> key) {
        long value = 0;
        if (key == "VmRSS:" && status >> value)
            return value;
    }
    return 0;
}

void RunOnOneCore()
{
    cpu_set_t set;
    CPU_ZERO(&set);
    CPU_SET(sched_getcpu(), &set);
    sched_setaffinity(0, sizeof set, &set);
    QThreadPool::globalInstance()->setMaxThreadCount(1);
}

void BM_TransitionFrames(benchmark::State& state, const char* effect)
{
    RunOnOneCore();
    QTemporaryDir folder;
    WritePicture(folder.filePath("a.jpg"), QSize(640, 480), 1);
    WritePicture(folder.filePath("b.jpg"), QSize(640, 480), 2);
    const QByteArray script = Head(10'000) +
                              "<image handle=\"1\" name=\"a.jpg\"/>\n<image handle=\"2\" name=\"b.jpg\"/>\n" +
                              "<fadein start=\"0\" duration=\"0\" target=\"1\"/>\n<" + effect +
                              " start=\"0\" duration=\"10000\" target=\"2\"/>\n</imfl>\n";
    PreviewClip clip;
    if (!clip.OpenText(script, folder.path()))
        state.SkipWithError("script not read");
    FrameRenderer renderer(clip);
    int ms = 1;
    for (auto _ : state) {
        benchmark::DoNotOptimize(renderer.Render(ms));
        ms = ms % 9'999 + 17; // a frame every 17 ms, over and over
    }
    state.counters["frames_per_second"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_ThousandPictureClip(benchmark::State& state)
{
    RunOnOneCore();
    QTemporaryDir folder;
    // Fifty different pictures under a thousand names: the player cannot tell.
    for (int i = 0; i < 50; ++i)
        WritePicture(folder.filePath(QStringLiteral("source%1.jpg").arg(i)), QSize(1600, 1200), i);
    QByteArray script = Head(100'000);
    for (int i = 0; i < 1000; ++i) {
        const QString name = QStringLiteral("picture%1.jpg").arg(i);
        QFile::copy(folder.filePath(QStringLiteral("source%1.jpg").arg(i % 50)), folder.filePath(name));
        script += QStringLiteral("<image handle=\"%1\" name=\"%2\"/>\n<crossfade start=\"%3\" duration=\"50\" "
                                 "target=\"%1\"/>\n")
                      .arg(i + 1)
                      .arg(name)
                      .arg(i * 100)
                      .toUtf8();
    }
    script += "</imfl>\n";
    const long before = ResidentKilobytes();
    long most = before;
    int frames = 0;
    for (auto _ : state) {
        PreviewClip clip;
        clip.OpenText(script, folder.path());
        FrameRenderer renderer(clip);
        // Plays the whole clip at 25 frames a second.
        for (int ms = 0; ms <= renderer.GetDuration(); ms += 40, ++frames) {
            benchmark::DoNotOptimize(renderer.Render(ms));
            most = std::max(most, ResidentKilobytes());
        }
        state.counters["decodes"] = renderer.GetPictures().GetDecodeCount();
    }
    state.counters["frames"] = frames;
    state.counters["rss_before_MB"] = before / 1024.0;
    state.counters["rss_peak_while_playing_MB"] = most / 1024.0;
}

// 100 s of 20,000 small fills played at 5 frames a second, alone (0) or
// under one fade-out that lasts the whole clip (1): the long effect must not
// make each frame redraw every fill begun before it.
void BM_FillsUnderALongEffect(benchmark::State& state)
{
    RunOnOneCore();
    QByteArray script = Head(100'000);
    if (state.range(0) == 1)
        script += "<fadeout start=\"0\" duration=\"100000\" color=\"#000000\"/>\n";
    for (int i = 0; i < 20'000; ++i) {
        script += QStringLiteral("<fill start=\"%1\" color=\"#%2\" dstx=\"%3\" dsty=\"%4\" dstw=\"40\" dsth=\"30\"/>\n")
                      .arg(i * 5)
                      .arg((i * 2654435761u) & 0xFFFFFF, 6, 16, QLatin1Char('0'))
                      .arg(i * 37 % 600)
                      .arg(i * 53 % 450)
                      .toUtf8();
    }
    script += "</imfl>\n";
    PreviewClip clip;
    if (!clip.OpenText(script, QDir::tempPath()))
        state.SkipWithError("script not read");
    for (auto _ : state) {
        FrameRenderer renderer(clip);
        for (int ms = 0; ms < renderer.GetDuration(); ms += 200)
            benchmark::DoNotOptimize(renderer.Render(ms));
    }
}

} // namespace

BENCHMARK(BM_FillsUnderALongEffect)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_ThousandPictureClip)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(BM_TransitionFrames, wipe640, "wipe type=\"normal\" direction=\"right\"")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_TransitionFrames, push640, "wipe type=\"push\" direction=\"up\"")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_TransitionFrames, crossfade640, "crossfade")->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
