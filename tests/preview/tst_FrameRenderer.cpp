// What the renderer keeps never changes what it draws; pictures are found
// by every form of name, and a missing one is a placeholder and a warning.
#include "GoldenSupport.h"

#include "preview/DisplayLink.h"
#include "preview/DisplayScale.h"
#include "preview/EffectPainter.h"
#include "preview/FrameRenderer.h"
#include "preview/PictureName.h"
#include "preview/PreviewClip.h"
#include "preview/PreviewPicture.h"
#include "preview/VideoFrames.h"

#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

QByteArray Head(int width, int height, int duration)
{
    return QStringLiteral("<imfl>\n<head width=\"%1\" height=\"%2\" duration=\"%3\" bitrate=\"1\" "
                          "timeformat=\"milliseconds\"/>\n")
        .arg(width)
        .arg(height)
        .arg(duration)
        .toUtf8();
}

// One element to a line keeps the line numbers in warnings easy to trace back to the script.
QByteArray Line(const QString& text)
{
    return text.toUtf8() + '\n';
}

// The display at ms drawn the plain way, keeping nothing: the background,
// then every effect begun at its progress.
QImage DrawEveryEffect(const PreviewClip& clip, int ms)
{
    // Serves as the reference that the renderer's shortcuts are measured against. It draws at the
    // head's full size and does not stop at the head's duration, so it can be compared with a
    // FrameRenderer only for displays small enough not to be shrunk and for instants inside the
    // clip.
    const RealPixTimeline& timeline = clip.GetTimeline();
    PictureCache pictures(QSize(timeline.head.width, timeline.head.height), 64 << 20);
    // The paths come from the clip, which has already resolved the names, so both ways of drawing
    // read the same files.
    for (const RealPixImage& image : timeline.images)
        pictures.Declare(image.handle, clip.GetPicturePath(image.handle));
    EffectPainter painter(timeline.head, pictures, {});
    DisplayState state;
    state.image = QImage(timeline.head.width, timeline.head.height, QImage::Format_ARGB32_Premultiplied);
    // The canvas starts opaque, so a translucent picture mixes with the background colour and not
    // with emptiness.
    state.image.fill(QColor::fromRgb(QRgb(0xFF000000u | timeline.head.background)));
    state.viewAspect = timeline.head.aspect;
    // The effects are applied in the timeline's order, each one drawing on what those before it
    // left in state.
    for (const RealPixEffect& effect : timeline.effects) {
        // Skips instead of stopping, so the loop does not depend on the effects being sorted by
        // their start.
        if (effect.start > ms)
            continue;
        const int elapsed = ms - effect.start;
        // An effect of duration 0 has elapsed >= duration from its first instant, so it counts as
        // complete and nothing is divided by zero. One that starts at 2000 and lasts 4000 has the
        // progress 500 / 4000 = 0.125 at 2500.
        const double progress = elapsed >= effect.duration ? 1.0 : double(elapsed) / effect.duration;
        // Progress stops at 1.0 while elapsed goes on growing, so both are handed over.
        painter.Apply(effect, progress, elapsed, state);
    }
    return state.image;
}

} // namespace

// Qt Test runs every private slot as a test, except that a slot ending in _data fills the table
// for the slot of the same name, which then runs once per row. The tests share no members: each
// one builds its own script, opens it in a PreviewClip and asks a renderer for frames at given
// milliseconds. The frames are judged by a few telling pixels, or as whole images against a fresh
// renderer or DrawEveryEffect.
class RendererBehaviour : public QObject {
    Q_OBJECT
private slots:
    void scrubbingAnyWayDrawsTheSameFrames();
    void thousandPicturesStayWithinTheBudget();
    void missingPictureIsAMarkedPlaceholder();
    void resolvesEveryFormOfName_data();
    void resolvesEveryFormOfName();
    void wipeDirectionSwitchFlipsTheEdge();
    void clipEndStopsRunningEffects();
    void documentPlaysAsItsPublishedScript();
    void animationKeepsTheFramesItsBudgetHolds();
    void linkFollowsTheEffectBegunLast();
    void everyEffectTakesAspect();
    void viewChangeLeavesACoveredPictureCovered();
    void jumpDecodesOnlyWhatTheFrameShows_data();
    void jumpDecodesOnlyWhatTheFrameShows();
    void keptWorkNeverChangesAFrame();
    void picturesDecodeAtTheDrawnSizeOrSayWhyNot_data();
    void picturesDecodeAtTheDrawnSizeOrSayWhyNot();
    void largeDisplaysAreDrawnSmallerInTheirShape_data();
    void largeDisplaysAreDrawnSmallerInTheirShape();
    void videoFramesKeepTheDisplaysShape_data();
    void videoFramesKeepTheDisplaysShape();
};

// A display of any size a script names is drawn, at most 4096 x 4096 pixels
// in all and 16384 on a side, its shape kept (exactly where the sides
// allow); what the effects draw lands at the same place of it.
void RendererBehaviour::largeDisplaysAreDrawnSmallerInTheirShape_data()
{
    // The names and types of the columns have to match the QFETCH lines of the test, which looks
    // them up by name at run time.
    QTest::addColumn<QSize>("display");
    QTest::addColumn<QSize>("drawn");
    QTest::newRow("small stays") << QSize(640, 480) << QSize(640, 480);
    QTest::newRow("the cap itself") << QSize(4096, 4096) << QSize(4096, 4096);
    // The shape is 3:2, so exact sizes are 3k x 2k. With k = 1672 that is 5016 x 3344 = 16773504
    // pixels, just under the cap of 16777216; k = 1673 would give 16793574.
    QTest::newRow("a camera's photo") << QSize(6000, 4000) << QSize(5016, 3344);
    QTest::newRow("portrait") << QSize(4000, 6000) << QSize(3344, 5016);
    QTest::newRow("one over") << QSize(4097, 4097) << QSize(4096, 4096);
    // 6001 and 4001 share no divisor, so no smaller size has exactly this shape and the nearest
    // whole pixels have to do.
    QTest::newRow("no common divisor") << QSize(6001, 4001) << QSize(5016, 3344);
    // The limit on a side decides here, not the pixel count. Scaled by 0.16384 the height would be
    // a third of a pixel, and it is held at 1.
    QTest::newRow("a long strip") << QSize(100000, 2) << QSize(16384, 1);
    // The product of these sides is about 4.6e18, which needs 64-bit arithmetic.
    QTest::newRow("the largest a script names") << QSize(2147483647, 2147483647) << QSize(4096, 4096);
}

void RendererBehaviour::largeDisplaysAreDrawnSmallerInTheirShape()
{
    QFETCH(QSize, display);
    QFETCH(QSize, drawn);
    QCOMPARE(FitDrawnSize(display), drawn);
    // The fitted size is checked for every row, but frames are drawn for displays of up to 24
    // million pixels. That leaves out 6001 x 4001 and the largest size; the cast keeps the product
    // of the latter from overflowing an int.
    if (qint64(display.width()) * display.height() > 6000 * 4000)
        return;
    // The lower right quarter filled red on black.
    const QByteArray script =
        Head(display.width(), display.height(), 1000) +
        Line(QStringLiteral("<fill start=\"0\" color=\"red\" dstx=\"%1\" dsty=\"%2\" dstw=\"%3\" dsth=\"%4\"/>")
                 .arg(display.width() / 2)
                 .arg(display.height() / 2)
                 .arg(display.width() - display.width() / 2)
                 .arg(display.height() - display.height() / 2)) +
        "</imfl>\n";
    PreviewClip clip;
    QVERIFY(clip.OpenText(script, GetPreviewDataFolder()));
    FrameRenderer renderer(clip);
    // The display keeps the size that the script names; what shrinks is the image drawn for it.
    QCOMPARE(renderer.GetDisplaySize(), display);
    QCOMPARE(renderer.GetSize(), drawn);
    const QImage frame = renderer.Render(500);
    QCOMPARE(frame.size(), drawn);
    // The strip is one pixel high, so the probes around its middle would fall outside the image.
    if (drawn.height() < 4)
        return;
    const QColor red(255, 0, 0);
    // The probes keep a little away from the middle because scaling may blend the edge of the
    // fill. For 6000 x 4000 the middle column is 2508, and columns 2506 and 2509 are read.
    QCOMPARE(frame.pixelColor(drawn.width() / 2 - 2, drawn.height() / 2 - 2), QColor(Qt::black));
    QCOMPARE(frame.pixelColor(drawn.width() / 2 + 1, drawn.height() / 2 + 1), red);
    // The fill takes the whole rest of the display, which matters for odd sides: at 4097 it starts
    // at 2048 and is 2049 wide. A gap at the last row or column would show here.
    QCOMPARE(frame.pixelColor(drawn.width() - 1, drawn.height() - 1), red);
}

// A video's frame is 1920 x 1080 at most unless asked otherwise, of the
// display's shape; a frame of another shape shows the display at its
// largest inside it, centred on black.
void RendererBehaviour::videoFramesKeepTheDisplaysShape_data()
{
    QTest::addColumn<QSize>("display");
    QTest::addColumn<QSize>("asked");
    QTest::addColumn<QSize>("frame");
    QTest::addColumn<QRect>("inside");
    // An empty QSize asks for no particular frame. The height reaches its limit first: 1080 rows
    // at 3:2 give 1620 columns.
    QTest::newRow("a camera's photo") << QSize(6000, 4000) << QSize() << QSize(1620, 1080) << QRect(0, 0, 1620, 1080);
    QTest::newRow("portrait") << QSize(4000, 6000) << QSize() << QSize(720, 1080) << QRect(0, 0, 720, 1080);
    // Without a size asked for, a small display is not enlarged to the limit.
    QTest::newRow("small stays") << QSize(320, 213) << QSize() << QSize(320, 213) << QRect(0, 0, 320, 213);
    // At the full width of 640 the height would be 426.67, no whole number. The largest exact 3:2
    // size that fits is 639 x 426, which leaves (480 - 426) / 2 = 27 black rows above it and,
    // rounded down, no column on the left.
    QTest::newRow("boxed") << QSize(6000, 4000) << QSize(640, 480) << QSize(640, 480) << QRect(0, 27, 639, 426);
    // The height decides: 1080 / 240 = 4.5, so the display becomes 1440 wide and (1920 - 1440) / 2
    // = 240 columns stay black on each side.
    QTest::newRow("enlarged") << QSize(320, 240) << QSize(1920, 1080) << QSize(1920, 1080) << QRect(240, 0, 1440, 1080);
}

void RendererBehaviour::videoFramesKeepTheDisplaysShape()
{
    QFETCH(QSize, display);
    QFETCH(QSize, asked);
    QFETCH(QSize, frame);
    QFETCH(QRect, inside);
    const QByteArray script =
        Head(display.width(), display.height(), 1000) + Line("<fill start=\"0\" color=\"white\"/>") + "</imfl>\n";
    PreviewClip clip;
    QVERIFY(clip.OpenText(script, GetPreviewDataFolder()));
    VideoFrames frames(clip, asked);
    QCOMPARE(frames.GetFrameSize(), frame);
    const QImage image = frames.Render(500);
    QCOMPARE(image.size(), frame);
    // The renderer knows its size but not its place in the frame, so this compares sizes alone.
    // The place is proved by the pixels read below.
    QCOMPARE(QRect(QPoint(0, 0), frames.Renderer().GetSize()).translated(inside.topLeft()), inside);
    QCOMPARE(image.pixelColor(inside.center()), QColor(Qt::white));
    // The pixel just outside the picture has to be black. Where there is no border the coordinate
    // would be -1, so the check is left out.
    if (inside.top() > 0)
        QCOMPARE(image.pixelColor(inside.left(), inside.top() - 1), QColor(Qt::black));
    if (inside.left() > 0)
        QCOMPARE(image.pixelColor(inside.left() - 1, inside.top()), QColor(Qt::black));
}

// Forty effects, so the kept copies (every sixteen completed effects) come
// into play; each instant drawn after a jump back or forward equals the
// instant drawn by a fresh renderer.
void RendererBehaviour::scrubbingAnyWayDrawsTheSameFrames()
{
    QByteArray script = Head(64, 48, 20'000) + Line("<image handle=\"1\" name=\"sunrise.jpg\"/>") +
                        Line("<image handle=\"2\" name=\"meadow.jpg\"/>");
    // Effect i runs from i * 500 to i * 500 + 400, so no two overlap and the last one ends at
    // 19900. The changing dstx shifts the destination by 0 to 6 pixels, so a wrongly kept copy
    // shows up as a difference.
    for (int i = 0; i < 40; ++i) {
        const QString kind = i % 3 == 0 ? "crossfade" : "wipe type=\"push\" direction=\"up\"";
        script += Line(QStringLiteral("<%1 start=\"%2\" duration=\"400\" target=\"%3\" dstx=\"%4\"/>")
                           .arg(kind)
                           .arg(i * 500)
                           .arg(i % 2 + 1)
                           .arg(i % 7));
    }
    script += "</imfl>\n";
    PreviewClip clip;
    QVERIFY(clip.OpenText(script, GetPreviewDataFolder()));
    FrameRenderer scrubbed(clip);
    // The order matters: it mixes long jumps both ways with a small step back inside one effect,
    // from 12250 to 12200, and visits the very start after late instants.
    for (int ms : {19'900, 300, 12'250, 12'200, 8'000, 16'111, 0, 19'999, 7'777}) {
        // A new renderer for each instant has nothing kept from other instants, so a difference
        // can come from the work that scrubbed carried over.
        FrameRenderer fresh(clip);
        QCOMPARE(scrubbed.Render(ms), fresh.Render(ms));
    }
}

// Every picture is decoded once while the clip plays forwards, and no more
// of them are kept than the budget holds.
void RendererBehaviour::thousandPicturesStayWithinTheBudget()
{
    QTemporaryDir folder;
    QByteArray script = Head(320, 240, 10'000);
    for (int i = 1; i <= 1000; ++i) {
        const QString name = QStringLiteral("p%1.jpg").arg(i);
        // Each handle gets a file of its own, so the decodes counted below cannot be lowered by
        // two handles naming the same path.
        QVERIFY(QFile::copy(GetPreviewDataFolder() + (i % 2 ? "/sunrise.jpg" : "/meadow.jpg"), folder.filePath(name)));
        script += Line(QStringLiteral("<image handle=\"%1\" name=\"%2\"/>").arg(i).arg(name));
        // Picture i fades in from i * 10 - 10 for 5 ms: the first at 0, the last at 9990.
        script += Line(QStringLiteral("<fadein start=\"%1\" duration=\"5\" target=\"%2\"/>").arg(i * 10 - 10).arg(i));
    }
    script += "</imfl>\n";
    PreviewClip clip;
    QVERIFY(clip.OpenText(script, folder.path()));
    RenderOptions options;
    // Far less than the clip needs: at 320 x 240 and four bytes a pixel a picture takes 307200
    // bytes, so six of that size fit into these 2 MB. Pictures have to be dropped along the way.
    options.pictureBudget = 2 * 1024 * 1024;
    FrameRenderer renderer(clip, options);
    qint64 most = 0;
    // Steps of 5 meet the start and the end of every fade, so no picture is skipped. The bytes are
    // read after each frame because a total taken at the end would miss a peak.
    for (int ms = 0; ms <= 10'000; ms += 5) {
        renderer.Render(ms);
        most = std::max(most, renderer.GetPictures().GetBytes());
    }
    // Exactly one decode for each picture: dropping one too early would push the count above 1000.
    QCOMPARE(renderer.GetPictures().GetDecodeCount(), 1000);
    QVERIFY2(most <= options.pictureBudget, qPrintable(QString::number(most)));
}

void RendererBehaviour::missingPictureIsAMarkedPlaceholder()
{
    const QByteArray script = Head(40, 30, 1000) + Line("<image handle=\"1\" name=\"gone.jpg\"/>") +
                              Line("<fadein start=\"0\" duration=\"0\" target=\"1\"/>") + "</imfl>\n";
    PreviewClip clip;
    QVERIFY(clip.OpenText(script, GetPreviewDataFolder()));
    QCOMPARE(clip.GetWarnings().size(), std::size_t(1));
    QCOMPARE(clip.GetWarnings().front().line, 3);
    QVERIFY(QString::fromStdString(clip.GetWarnings().front().message).contains("gone.jpg"));
    FrameRenderer renderer(clip);
    const QImage frame = renderer.Render(500);
    // Near the top in the middle column, well away from the diagonals, which cross at about (20,
    // 15).
    QCOMPARE(frame.pixelColor(20, 5), QColor(128, 128, 128)); // grey inside
    const QColor corner = frame.pixelColor(1, 1);             // a red frame and cross
    QVERIFY2(corner.red() > 150 && corner.green() < 80, qPrintable(corner.name()));
}

void RendererBehaviour::resolvesEveryFormOfName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("expected"); // relative to the script's folder; "" for missing
    QTest::addRow("relative") << "pictures/a.jpg"
                              << "pictures/a.jpg";
    QTest::addRow("remote form image/") << "image/b.jpg"
                                        << "image/b.jpg";
    QTest::addRow("file URL") << "file://FOLDER/pictures/a.jpg"
                              << "pictures/a.jpg";
    QTest::addRow("file URL on localhost") << "file://localhostFOLDER/pictures/a.jpg"
                                           << "pictures/a.jpg";
    QTest::addRow("file URL percent-encoded") << "file://FOLDER/pictures/with%20blank.jpg"
                                              << "pictures/with blank.jpg";
    // The expected name is split into two literals because b is a hex digit, and \x01b would be
    // read as a single escape.
    QTest::addRow("file URL, control character encoded") << "file://FOLDER/pictures/a%01b.jpg"
                                                         << "pictures/a\x01"
                                                            "b.jpg";
    QTest::addRow("file URL, percent sign encoded") << "file://FOLDER/pictures/100%25.jpg"
                                                    << "pictures/100%.jpg";
    // Decoded, this name would be rawA.jpg, which the folder does not hold, so the name as written
    // is the one to find.
    QTest::addRow("file URL, percent sign as it is") << "file://FOLDER/pictures/raw%41.jpg"
                                                     << "pictures/raw%41.jpg";
    QTest::addRow("file URL, one slash") << "file:FOLDER/pictures/a.jpg"
                                         << "pictures/a.jpg";
    QTest::addRow("file URL, relative") << "file:pictures/a.jpg"
                                        << "pictures/a.jpg";
    // In a URL a # usually begins a fragment; here it has to stay part of the file's name.
    QTest::addRow("file URL, # in the name") << "file://FOLDER/pictures/b#1.jpg"
                                             << "pictures/b#1.jpg";
    // With two slashes the word after them is a host, so this names a file on a machine called
    // pictures and is missing, although pictures/a.jpg exists.
    QTest::addRow("file URL on another host") << "file://pictures/a.jpg"
                                              << "";
    // Nothing is fetched: the last part of the address is looked for in the image folder beside
    // the script.
    QTest::addRow("http, a copy in image/") << "http://example.org/show/b.jpg"
                                            << "image/b.jpg";
    QTest::addRow("backslashes") << "pictures\\a.jpg"
                                 << "pictures/a.jpg";
    QTest::addRow("missing") << "pictures/none.jpg"
                             << "";
    QTest::addRow("http, no copy") << "https://example.org/none.jpg"
                                   << "";
}

void RendererBehaviour::resolvesEveryFormOfName()
{
    QFETCH(QString, name);
    QFETCH(QString, expected);
    QTemporaryDir folder;
    QDir(folder.path()).mkpath("pictures");
    QDir(folder.path()).mkpath("image");
    // 100%25.jpg is there too: the encoded name still means 100%.jpg.
    for (const char* file : {"pictures/a.jpg", "image/b.jpg", "pictures/with blank.jpg",
                             "pictures/a\x01"
                             "b.jpg",
                             "pictures/100%.jpg", "pictures/100%25.jpg", "pictures/raw%41.jpg", "pictures/b#1.jpg"})
        QVERIFY(QFile::copy(GetPreviewDataFolder() + "/sunrise.jpg", folder.filePath(file)));
    name.replace("FOLDER", folder.path());
    // A name read in the working folder would find pictures/a.jpg there too.
    const QString working = QDir::currentPath();
    QDir::setCurrent(folder.path());
    QString problem;
    const QString path = ResolvePictureName(name.toStdString(), folder.path(), &problem);
    // Put back before the comparisons, because a failing QCOMPARE returns at once and would leave
    // later tests in a folder that is about to be deleted.
    QDir::setCurrent(working);
    QCOMPARE(path, expected.isEmpty() ? QString() : folder.filePath(expected));
    // A problem is reported exactly when no path is found, so a caller may test either one.
    QCOMPARE(problem.isEmpty(), !expected.isEmpty());
}

void RendererBehaviour::wipeDirectionSwitchFlipsTheEdge()
{
    const QByteArray script =
        Head(80, 60, 2000) + Line("<image handle=\"1\" name=\"meadow.jpg\"/>") +
        Line("<fill start=\"0\" color=\"black\"/>") +
        Line("<wipe type=\"normal\" direction=\"right\" start=\"0\" duration=\"1000\" target=\"1\"/>") + "</imfl>\n";
    PreviewClip clip;
    QVERIFY(clip.OpenText(script, GetPreviewDataFolder()));
    FrameRenderer towards(clip);
    RenderOptions options;
    options.wipeFromNamedSide = true;
    FrameRenderer from(clip, options);
    // After 250 of 1000 ms a quarter of the 80 columns is uncovered. Towards the right these are
    // columns 0 to 19, from the right 60 to 79, so columns 5 and 75 tell the two apart.
    const QImage a = towards.Render(250);
    const QImage b = from.Render(250);
    // Towards the right: uncovered from the left edge. From the right: the reverse.
    QVERIFY(a.pixelColor(5, 30) != QColor(Qt::black) && a.pixelColor(75, 30) == QColor(Qt::black));
    QVERIFY(b.pixelColor(5, 30) == QColor(Qt::black) && b.pixelColor(75, 30) != QColor(Qt::black));
}

// At the head's duration a running fade stops where it is, and an effect
// starting later never shows.
void RendererBehaviour::clipEndStopsRunningEffects()
{
    const QByteArray script = Head(20, 20, 500) + Line("<fadeout start=\"0\" duration=\"1000\" color=\"white\"/>") +
                              Line("<fill start=\"600\" color=\"red\"/>") + "</imfl>\n";
    PreviewClip clip;
    QVERIFY(clip.OpenText(script, GetPreviewDataFolder()));
    FrameRenderer renderer(clip);
    const QImage last = renderer.Render(500);
    // An instant past the end draws the same frame as the end itself.
    QCOMPARE(renderer.Render(5000), last);
    // At 500 of its 1000 ms the fade from black to white is half done: 255 / 2 is about 128, with
    // 2 allowed for rounding.
    QVERIFY(qAbs(last.pixelColor(10, 10).red() - 128) <= 2);
    // The red fill at 600 would leave green at 0, so equal channels show that it never ran.
    QCOMPARE(last.pixelColor(10, 10).green(), last.pixelColor(10, 10).red());
}

void RendererBehaviour::documentPlaysAsItsPublishedScript()
{
    QTemporaryDir folder;
    QFile json(folder.filePath("doc.json"));
    QVERIFY(json.open(QIODevice::WriteOnly));
    json.write(QStringLiteral(R"({"player": {"width": 64, "height": 48}, "records": [)"
                              R"({"kind": 17, "duration": 1000, "value": 8388608}, {"kind": 22, "duration": 1000},)"
                              R"({"kind": 1, "duration": 2000, "text": "%1/meadow.jpg"}]})")
                   .arg(GetPreviewDataFolder())
                   .toUtf8());
    // Closing writes out what is still buffered, so the other process finds the whole document.
    json.close();
    QProcess create;
    create.start(QStringLiteral(SW_BINARY_DIR "/src/slidewright-cli"),
                 {"create", folder.filePath("doc.rps"), folder.filePath("doc.json")});
    // False if the program could not be started or did not end in time, so the exit code is read
    // from a finished run.
    QVERIFY(create.waitForFinished());
    QCOMPARE(create.exitCode(), 0);
    PreviewClip clip;
    const Result opened = clip.Open(folder.filePath("doc.rps"));
    QVERIFY2(opened, opened.GetMessage().c_str());
    QVERIFY(clip.GetWarnings().empty());
    QCOMPARE(clip.GetTimeline().head.width, 64);
    FrameRenderer renderer(clip);
    // The document's value 8388608 is 0x800000, and it has to come out as blue 128: the blue part
    // sits in the highest of the three bytes.
    QCOMPARE(renderer.Render(500).pixelColor(5, 5), QColor(0, 0, 128));               // navy
    // The end of the clip is drawn, so the picture has fully arrived however long its transition
    // takes.
    QVERIFY(renderer.Render(renderer.GetDuration()).pixelColor(5, 40).green() > 100); // the meadow
}

// Both frames and their delays, shrunk to cover the display; a budget of
// one frame keeps just the first, which then shows throughout.
void RendererBehaviour::animationKeepsTheFramesItsBudgetHolds()
{
    const QString gif = GetPreviewDataFolder() + "/bounce.gif";
    QString problem;
    const PreviewPicture whole = DecodePreviewPicture(gif, QSize(80, 60), 1 << 20, &problem);
    QCOMPARE(whole.frames.size(), std::size_t(2));
    QCOMPARE(whole.delays, (std::vector<int>{500, 500}));
    QCOMPARE(whole.frames.front().size(), QSize(80, 60));
    QCOMPARE(whole.originalSize, QSize(120, 90));
    // The two delays add up to 1000 ms and then start over: 700 falls into the second frame, and
    // 1200 wraps to 200, in the first. Comparing addresses shows that the kept frame itself is
    // returned.
    QVERIFY(&whole.GetFrameAt(700) == &whole.frames[1] && &whole.GetFrameAt(1200) == &whole.frames[0]);
    // 80 x 60 pixels at four bytes each are 19200 bytes, exactly one frame.
    const PreviewPicture first = DecodePreviewPicture(gif, QSize(80, 60), 80 * 60 * 4, &problem);
    QCOMPARE(first.frames.size(), std::size_t(1));
    QVERIFY(&first.GetFrameAt(700) == &first.frames[0]);
    // Asked before the failing decode below, which fills the same string. Dropping frames to keep
    // to the budget is not reported as a problem.
    QVERIFY(problem.isEmpty());
    // This source file serves as a file that exists but is no picture.
    QVERIFY(DecodePreviewPicture(GetPreviewDataFolder() + "/../tst_FrameRenderer.cpp", QSize(80, 60), 1 << 20, &problem)
                .IsMissing());
    QVERIFY(problem.contains("cannot read picture"));
}

void RendererBehaviour::linkFollowsTheEffectBegunLast()
{
    // Written out by hand because Head gives its element no url.
    const QByteArray script =
        "<imfl><head width=\"8\" height=\"8\" duration=\"3000\" bitrate=\"1\" timeformat=\"milliseconds\" "
        "url=\"http://example.org/\"/>"
        "<fill start=\"1000\" color=\"red\" url=\"http://example.org/red\"/>"
        "<fill start=\"2000\" color=\"blue\"/><fill start=\"5000\" color=\"lime\" url=\"http://late/\"/></imfl>";
    PreviewClip clip;
    QVERIFY(clip.OpenText(script, GetPreviewDataFolder()));
    const RealPixTimeline& timeline = clip.GetTimeline();
    QCOMPARE(FindDisplayLink(timeline, 500), std::string("http://example.org/"));
    QCOMPARE(FindDisplayLink(timeline, 1500), std::string("http://example.org/red"));
    // The blue fill does not inherit the link of the red one before it; the head's link applies
    // again.
    QCOMPARE(FindDisplayLink(timeline, 2500), std::string("http://example.org/")); // blue has none
    QCOMPARE(FindDisplayLink(timeline, 9000), std::string("http://example.org/")); // lime never runs
}

// aspect is read on every effect; a view change that no longer keeps the
// aspect ratio stretches the picture over its new destination.
void RendererBehaviour::everyEffectTakesAspect()
{
    QByteArray script = Head(80, 60, 3000) + Line("<image handle=\"1\" name=\"sunrise.jpg\"/>") +
                        Line("<fill start=\"0\" color=\"blue\" aspect=\"false\"/>") +
                        Line("<fadein start=\"0\" duration=\"0\" target=\"1\"/>");
    // Starts after the instant drawn below. It is here so that its aspect attribute is parsed and
    // must raise no warning.
    const QByteArray fadeout = Line("<fadeout start=\"2000\" duration=\"100\" color=\"black\" aspect=\"true\"/>");
    for (const char* aspect : {"true", "false"}) {
        PreviewClip clip;
        const QByteArray view = Line(QStringLiteral("<viewchange start=\"1000\" duration=\"0\" dsty=\"20\" dsth=\"20\" "
                                                    "aspect=\"%1\"/>")
                                         .arg(aspect));
        QVERIFY(clip.OpenText(script + view + fadeout + "</imfl>\n", GetPreviewDataFolder()));
        // The message is taken when there is one, since front() of an empty vector is undefined.
        QVERIFY2(clip.GetWarnings().empty(),
                 clip.GetWarnings().empty() ? "" : clip.GetWarnings().front().message.c_str());
        FrameRenderer renderer(clip);
        // Kept, the picture is 27 pixels wide in the middle and the left shows the background.
        const QColor left = renderer.Render(1500).pixelColor(5, 30);
        // The view change squeezes the picture into rows 20 to 39. With its shape kept, 20 rows
        // give 20 * 4 / 3 = 26.67 columns around the middle, so column 5 lies outside it and shows
        // the head's black, not the blue fill from the start. Stretched, the picture reaches
        // column 5.
        QCOMPARE(left == QColor(Qt::black), QByteArray(aspect) == "true");
    }
}

// Once a fill or a finished fadeout covers the picture last brought in, a
// view change has nothing to pan; one that covers only part leaves it.
void RendererBehaviour::viewChangeLeavesACoveredPictureCovered()
{
    const QByteArray start = Head(80, 60, 3000) + Line("<image handle=\"1\" name=\"sunrise.jpg\"/>") +
                             Line("<fadein start=\"0\" duration=\"0\" target=\"1\"/>");
    // Comes after all the covers are complete, the fadeout at 1100 included.
    const QByteArray view = Line("<viewchange start=\"2000\" duration=\"0\" srcw=\"160\" srch=\"120\"/>");
    const struct {
        const char* cover;
        bool covered;
    } cases[] = {
        {"<fill start=\"1000\" color=\"red\"/>", true},
        {"<fadeout start=\"1000\" duration=\"100\" color=\"red\"/>", true},
        {"<fill start=\"1000\" color=\"red\" dstw=\"40\"/>", false},
    };
    for (const auto& c : cases) {
        PreviewClip clip;
        QVERIFY(clip.OpenText(start + Line(c.cover) + view + "</imfl>\n", GetPreviewDataFolder()));
        FrameRenderer renderer(clip);
        // Column 60 lies to the right of the partial fill, which ends at column 40. It is red when
        // a full cover is left alone by the view change, and shows the picture in the last case.
        const QColor right = renderer.Render(2500).pixelColor(60, 30);
        QVERIFY2((right == QColor(Qt::red)) == c.covered, qPrintable(QString(c.cover) + " " + right.name()));
    }
}

void RendererBehaviour::jumpDecodesOnlyWhatTheFrameShows_data()
{
    QTest::addColumn<QString>("last");
    QTest::addColumn<int>("decodes");
    // Nine pictures cross-fade in over the whole display, one after another,
    // then the last effect below.
    QTest::newRow("full cross fade") << "<crossfade start=\"900\" duration=\"50\" target=\"10\"/>" << 1;
    // A finished push has moved the old picture out of the display entirely, so the ninth need not
    // be decoded.
    QTest::newRow("push") << "<wipe type=\"push\" direction=\"up\" start=\"900\" duration=\"50\" target=\"10\"/>" << 1;
    // A fill over the whole display hides every picture, and it needs none itself.
    QTest::newRow("fill") << "<fill start=\"900\" color=\"#102030\"/>" << 0;
    // Neither covers the display: the ninth picture still shows around or through it.
    QTest::newRow("half width") << "<crossfade start=\"900\" duration=\"50\" target=\"10\" dstw=\"32\"/>" << 2;
    QTest::newRow("translucent") << "<crossfade start=\"900\" duration=\"50\" target=\"11\"/>" << 2;
    // The picture is 64 x 16 in a display of 64 x 48, so with its shape kept it leaves 32 rows
    // where the ninth still shows.
    QTest::newRow("letterboxed") << "<crossfade start=\"900\" duration=\"50\" target=\"12\"/>" << 2;
    // Starting at row 1 leaves row 0 open, and that is enough to need the ninth picture.
    QTest::newRow("fill left open") << "<fill start=\"900\" color=\"#102030\" dsty=\"1\"/>" << 1;
}

// A jump to the end draws what playing every instant draws, decoding only
// the pictures left in sight.
void RendererBehaviour::jumpDecodesOnlyWhatTheFrameShows()
{
    QFETCH(QString, last);
    QFETCH(int, decodes);
    QTemporaryDir folder;
    QImage translucent(64, 48, QImage::Format_ARGB32);
    translucent.fill(QColor(200, 0, 0, 100));
    QVERIFY(translucent.save(folder.filePath("translucent.png")));
    QImage wide(64, 16, QImage::Format_RGB32);
    wide.fill(Qt::yellow);
    QVERIFY(wide.save(folder.filePath("wide.jpg")));
    QByteArray script = Head(64, 48, 1000);
    for (int i = 1; i <= 10; ++i) {
        // An absolute name, since the script is opened with the temporary folder as its own.
        const QString name = GetPreviewDataFolder() + (i % 2 ? "/sunrise.jpg" : "/meadow.jpg");
        script += Line(QStringLiteral("<image handle=\"%1\" name=\"%2\"/>").arg(i).arg(name));
    }
    script += Line(QStringLiteral("<image handle=\"11\" name=\"translucent.png\"/>"));
    script += Line(QStringLiteral("<image handle=\"12\" name=\"wide.jpg\"/>"));
    for (int i = 1; i <= 9; ++i)
        script +=
            Line(QStringLiteral("<crossfade start=\"%1\" duration=\"50\" target=\"%2\"/>").arg(i * 100 - 100).arg(i));
    script += Line(last) + "</imfl>\n";
    PreviewClip clip;
    QVERIFY(clip.OpenText(script, folder.path()));
    FrameRenderer played(clip);
    // Stops at the start of each effect, so every picture is brought in by its turn before the
    // last frame is drawn.
    for (int ms = 0; ms < 1000; ms += 100)
        played.Render(ms);
    FrameRenderer jumped(clip);
    // The first frame that jumped is asked for, so its decode count below belongs to this instant
    // alone. By 999 the last effect, done at 950 at the latest, is complete.
    QCOMPARE(jumped.Render(999), played.Render(999));
    QCOMPARE(jumped.GetPictures().GetDecodeCount(), decodes);
}

// A fade-out lasting the whole clip and a long cross fade hold every other
// effect behind them running, while fills, pictures opaque and translucent,
// a missing one, pushes, wipes, an animation and view changes complete:
// played forwards and scrubbed back, each frame is the one drawn plainly.
void RendererBehaviour::keptWorkNeverChangesAFrame()
{
    QTemporaryDir folder;
    QImage translucent(32, 24, QImage::Format_ARGB32);
    translucent.fill(QColor(0, 200, 0, 120));
    QVERIFY(translucent.save(folder.filePath("translucent.png")));
    const QString data = GetPreviewDataFolder();
    QByteArray script = Head(64, 48, 8000) + Line("<image handle=\"1\" name=\"" + data + "/sunrise.jpg\"/>") +
                        Line("<image handle=\"2\" name=\"" + data + "/meadow.jpg\"/>") +
                        Line("<image handle=\"3\" name=\"translucent.png\"/>") +
                        Line("<image handle=\"4\" name=\"gone.jpg\"/>") +
                        Line("<image handle=\"5\" name=\"" + data + "/bounce.gif\"/>") +
                        Line("<fadeout start=\"0\" duration=\"8000\" color=\"#000080\"/>");
    const QStringList kinds = {"fill color=\"#%1\" dstx=\"%2\" dstw=\"20\" dsth=\"15\"",
                               "crossfade duration=\"50\" target=\"%3\" dstx=\"%2\"",
                               "wipe type=\"push\" direction=\"left\" duration=\"50\" target=\"%3\" dsty=\"%2\"",
                               "wipe type=\"normal\" direction=\"down\" duration=\"50\" target=\"%3\" dstw=\"40\"",
                               "animate duration=\"300\" target=\"5\" dstx=\"%2\" dstw=\"30\" dsth=\"20\"",
                               "viewchange duration=\"50\" srcx=\"%2\" srcw=\"100\" srch=\"75\""};
    for (int i = 0; i < 120; ++i) {
        // Runs from 2000 to 6000 but is added after an effect that starts at 2340, so the elements
        // of the script are not in the order of their starts.
        if (i == 40)
            script += Line("<crossfade start=\"2000\" duration=\"4000\" target=\"2\" dsth=\"30\"/>");
        // Now and then a translucent picture or a view change, which no layer holds.
        const int target = i % 17 == 0 ? 3 : i % 13 == 0 ? 4 : i % 2 + 1;
        const QString kind = kinds[i % 23 == 22 ? 5 : i % 5]
                                 .arg(QString::number(0x102030 + i * 0x030507, 16).right(6))
                                 .arg(i * 7 % 40)
                                 .arg(target);
        script += Line(QStringLiteral("<%1 start=\"%2\"/>").arg(kind).arg(i * 60));
    }
    script += "</imfl>\n";
    PreviewClip clip;
    QVERIFY(clip.OpenText(script, folder.path()));
    FrameRenderer renderer(clip);
    QList<int> instants;
    for (int ms = 0; ms <= 8000; ms += 130)
        instants << ms;
    // After the run forwards come jumps back and forth, single-millisecond steps among them. 6000
    // is the instant at which the long cross fade completes, and 6001 the one after.
    instants << 7000 << 2500 << 2499 << 5100 << 30 << 7999 << 6000 << 6001;
    // One renderer draws all instants, so whatever it keeps is carried from frame to frame, while
    // the reference starts from nothing each time. The message names the instant that differs.
    for (int ms : instants)
        QVERIFY2(renderer.Render(ms) == DrawEveryEffect(clip, ms), qPrintable(QString::number(ms)));
}

void RendererBehaviour::picturesDecodeAtTheDrawnSizeOrSayWhyNot_data()
{
    // The names are those of the files that the test writes before it opens the clip.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("problem"); // "" when the picture shows
    QTest::newRow("16-bit PNG past the limit") << "deep.png"
                                               << "";
    QTest::newRow("translucent 16-bit PNG") << "deep-translucent.png"
                                            << "";
    QTest::newRow("PNG of 1-bit grey") << "mono.png"
                                       << "";
    QTest::newRow("cut short PNG") << "cut.png"
                                   << "cannot read picture";
    QTest::newRow("huge bitmap") << "huge.ppm"
                                 << "is 20000 x 20000 pixels, more than the decoder's 1 MB allow";
}

// Under an allocation limit of 1 MB, 16-bit PNGs of 480 x 360 (1.3 MB
// decoded whole) still show, shrunk row by row; what cannot show says why.
void RendererBehaviour::picturesDecodeAtTheDrawnSizeOrSayWhyNot()
{
    QFETCH(QString, name);
    QFETCH(QString, problem);
    QTemporaryDir folder;
    // Eight bytes a pixel make 480 * 360 * 8 = 1382400 bytes, more than the 1048576 that the limit
    // allows.
    QImage deep(480, 360, QImage::Format_RGBA64);
    deep.fill(QColor(40, 120, 220));
    QVERIFY(deep.save(folder.filePath("deep.png")));
    deep.fill(QColor(40, 120, 220, 128));
    QVERIFY(deep.save(folder.filePath("deep-translucent.png")));
    QImage mono(480, 360, QImage::Format_Mono);
    mono.fill(1);
    QVERIFY(mono.save(folder.filePath("mono.png")));
    QFile whole(folder.filePath("deep.png")), cut(folder.filePath("cut.png"));
    QVERIFY(whole.open(QIODevice::ReadOnly) && cut.open(QIODevice::WriteOnly));
    // The first half of a good file: it begins like any PNG and breaks off in the middle.
    cut.write(whole.read(whole.size() / 2));
    cut.close();
    QFile huge(folder.filePath("huge.ppm"));
    QVERIFY(huge.open(QIODevice::WriteOnly));
    // A header without any pixels. The size it names has to be refused before pixel data is asked
    // for, or the message would be another one.
    huge.write("P6\n20000 20000\n255\n");
    huge.close();

    // The limit holds for the whole process, so the old value is kept to be put back after the
    // frame is drawn.
    const int limit = QImageReader::allocationLimit();
    QImageReader::setAllocationLimit(1);
    const QByteArray script = Head(80, 60, 1000) + Line("<image handle=\"1\" name=\"" + name + "\"/>") +
                              Line("<fadein start=\"0\" duration=\"0\" target=\"1\"/>") + "</imfl>\n";
    PreviewClip clip;
    QVERIFY(clip.OpenText(script, folder.path()));
    FrameRenderer renderer(clip);
    const QColor shown = renderer.Render(500).pixelColor(40, 10); // off the placeholder's cross
    // Put back before the checks that follow, as a failing one leaves the function at once.
    QImageReader::setAllocationLimit(limit);
    // Problems are gathered while drawing, so they are read after Render. The list belongs to the
    // renderer's cache and is held by reference.
    const std::vector<PictureProblem>& problems = renderer.GetPictures().GetProblems();
    if (problem.isEmpty()) {
        QVERIFY2(problems.empty(), qPrintable(problems.empty() ? QString() : problems.front().message));
        // At alpha 128 over black each channel is halved: 40, 120 and 220 become 20, 60 and 110.
        const QColor expected = name == "mono.png"   ? QColor(Qt::white)
                                : name == "deep.png" ? QColor(40, 120, 220)
                                                     : QColor(20, 60, 110); // half over black
        QVERIFY2(std::abs(shown.red() - expected.red()) <= 2 && std::abs(shown.blue() - expected.blue()) <= 2,
                 qPrintable(shown.name()));
    } else {
        QCOMPARE(problems.size(), std::size_t(1));
        QVERIFY2(problems.front().message.contains(problem), qPrintable(problems.front().message));
        // Besides the message, the frame has to show the placeholder's grey, so the failure is
        // visible in the preview too.
        QCOMPARE(shown, QColor(128, 128, 128)); // the placeholder
    }
}

// Supplies main, which creates the application object and runs the slots. The class is declared in
// a source file, so the code that moc generates for it has to be included after it.
QTEST_MAIN(RendererBehaviour)
#include "tst_FrameRenderer.moc"
