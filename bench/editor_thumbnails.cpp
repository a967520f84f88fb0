// The record list of a document of 1,000 pictures with thumbnails on: how
// long until its rows are on the screen, how long until the thumbnails in
// sight have filled in (with an empty thumbnail cache, and again with the
// cache filled by the first run), and the longest the event loop waited
// meanwhile, measured by a timer that asks to run every millisecond while
// the list pages down to its end.
#include "base/MemoryProfile.h"
#include "base/SilentPrompt.h"
#include "base/ui/CoreText.h"
#include "editor/SlidewrightView.h"
#include "list/RecordListModel.h"
#include "list/ThumbnailCache.h"
#include "model/Color.h"
#include "model/RecordKind.h"
#include "model/RecordRows.h"
#include "model/SlidewrightDoc.h"
#include "model/TimeStamp.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QImage>
#include <QPainter>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>

namespace {

constexpr int kPictures = 1000;
constexpr int kWidth = 4000;
constexpr int kHeight = 3000;

// A folder of pictures: four photographs' worth of JPEGs (4000 x 3000, as a
// camera takes them), copied to a thousand names.
const QTemporaryDir& PictureFolder()
{
    static QTemporaryDir dir;
    static bool made = false;
    if (!made) {
        for (int i = 0; i < 4; ++i) {
            QImage image(kWidth, kHeight, QImage::Format_RGB32);
            QPainter painter(&image);
            QLinearGradient gradient(0, 0, kWidth, kHeight);
            gradient.setColorAt(0, QColor::fromHsv(i * 80, 200, 250));
            gradient.setColorAt(1, QColor::fromHsv(i * 80 + 40, 250, 80));
            painter.fillRect(image.rect(), gradient);
            painter.end();
            image.save(dir.filePath(QStringLiteral("base%1.jpg").arg(i)), "jpg", 85);
        }
        for (int i = 0; i < kPictures; ++i)
            std::filesystem::copy_file(
                dir.filePath(QStringLiteral("base%1.jpg").arg(i % 4)).toStdString(),
                dir.filePath(QStringLiteral("p%1.jpg").arg(i, 4, 10, QLatin1Char('0'))).toStdString());
        made = true;
    }
    return dir;
}

// The longest wait between two turns of a timer due every millisecond.
class GapMeter {
public:
    GapMeter()
    {
        m_timer.setInterval(1);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            const qint64 now = m_clock.nsecsElapsed();
            m_longest = std::max(m_longest, now - m_last);
            m_last = now;
        });
        m_clock.start();
        m_timer.start();
    }
    double LongestMs() const { return m_longest / 1e6; }

private:
    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_last = 0;
    qint64 m_longest = 0;
};

bool VisibleFilled(CSlidewrightView& view)
{
    ThumbnailCache* cache = view.Model().Thumbnails();
    const int first = std::max(view.rowAt(0), 0);
    int last = view.rowAt(view.viewport()->height() - 1);
    if (last < 0)
        last = view.Model().Rows().GetRowCount() - 2;
    for (int row = first; row <= last && row < kPictures; ++row) {
        if (cache->Find(FromCoreText(view.Model().Rows().GetRowReference(row))) == nullptr)
            return false;
    }
    return true;
}

void WaitFilled(CSlidewrightView& view)
{
    while (!VisibleFilled(view))
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
}

void BM_ThousandPictures(benchmark::State& state)
{
    const bool warm = state.range(0) != 0;
    const QTemporaryDir& pictures = PictureFolder();
    double showMs = 0, firstPageMs = 0, allPagesMs = 0, gapMs = 0;
    int pages = 0;
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir cacheHome;
        qputenv("XDG_CACHE_HOME", QFile::encodeName(cacheHome.path()));
        RecordRows rows;
        for (int i = 0; i < kPictures; ++i)
            rows.InsertRecordRow(
                RecordKind::JpegPicture, 5000,
                ToCoreText(pictures.filePath(QStringLiteral("p%1.jpg").arg(i, 4, 10, QLatin1Char('0')))), kNoColor, "",
                DefaultStamp(), -1);
        // The list opens on its first row, as after Open.
        rows.SetCurrentRow(0);
        MemoryProfile profile;
        if (warm) {
            // A first list fills the disk cache, page by page.
            CSlidewrightView filler(rows, profile);
            filler.resize(900, 700);
            filler.show();
            QCoreApplication::processEvents();
            filler.verticalScrollBar()->setValue(0);
            QScrollBar* bar = filler.verticalScrollBar();
            do {
                bar->setValue(bar->value() + bar->pageStep());
                filler.viewport()->repaint();
                WaitFilled(filler);
            } while (bar->value() < bar->maximum());
        }
        state.ResumeTiming();

        QElapsedTimer clock;
        clock.start();
        CSlidewrightView view(rows, profile);
        view.resize(900, 700);
        view.show();
        QCoreApplication::processEvents();
        view.viewport()->repaint();
        showMs += clock.nsecsElapsed() / 1e6;
        GapMeter meter;
        WaitFilled(view);
        firstPageMs += clock.nsecsElapsed() / 1e6;
        QScrollBar* bar = view.verticalScrollBar();
        pages = 1;
        while (bar->value() < bar->maximum()) {
            bar->setValue(bar->value() + bar->pageStep());
            ++pages;
            view.viewport()->repaint();
            WaitFilled(view);
        }
        allPagesMs += clock.nsecsElapsed() / 1e6;
        gapMs = std::max(gapMs, meter.LongestMs());
    }
    const double n = double(state.iterations());
    state.counters["rows_shown_ms"] = showMs / n;
    state.counters["first_page_ms"] = firstPageMs / n;
    state.counters["all_pages_ms"] = allPagesMs / n;
    state.counters["longest_gap_ms"] = gapMs;
    state.counters["pages"] = pages;
}
BENCHMARK(BM_ThousandPictures)->Arg(0)->Arg(1)->ArgName("warm_cache")->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace
