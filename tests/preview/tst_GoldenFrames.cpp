// Every effect drawn at 0, 50 and 100 % of its run, against golden frames.
#include "GoldenSupport.h"

#include "preview/FrameRenderer.h"
#include "preview/PreviewClip.h"

#include <QTest>

namespace {

// Both tests use this limit. changedGoldenFails derives its two steps from it, 6 that must pass
// and 7 that must fail, so a new value needs no change there.
constexpr int kTolerance = 6; // per channel, for decoders and smoothing that differ slightly

// An 80 x 60 display showing sunrise.jpg; the effect runs from 1 s to 2 s.
QByteArray MakeScript(const char* effect)
{
    // The fadein of no length at 0 puts picture 1 up before the effect begins, so an effect with
    // target 2 or 3 is drawn over or away from sunrise.jpg. Every golden frame depends on this
    // text, and a change to it can mean making them all anew.
    return QByteArray("<imfl>\n"
                      "<head width=\"80\" height=\"60\" duration=\"3000\" bitrate=\"1000\" timeformat=\"milliseconds\""
                      " background-color=\"navy\"/>\n"
                      "<image handle=\"1\" name=\"sunrise.jpg\"/>\n"
                      "<image handle=\"2\" name=\"meadow.jpg\"/>\n"
                      "<image handle=\"3\" name=\"bounce.gif\"/>\n"
                      "<fadein start=\"0\" duration=\"0\" target=\"1\"/>\n") +
           effect + "\n</imfl>\n";
}

} // namespace

// Qt Test calls matchesGolden once for each row that matchesGolden_data adds, and runs the slots
// in the order declared here. When goldens are being updated, the frame changedGoldenFails reads
// has therefore just been written.
class GoldenFrames : public QObject {
    Q_OBJECT
private slots:
    void matchesGolden_data();
    void matchesGolden();
    void changedGoldenFails();
};

void GoldenFrames::matchesGolden_data()
{
    QTest::addColumn<QByteArray>("effect");
    // clang-format off
    const struct { const char* name; const char* effect; } effects[] = {
        {"fill",          "<fill start=\"1000\" color=\"red\" dstx=\"10\" dsty=\"10\" dstw=\"40\" dsth=\"20\"/>"},
        {"fadein",        "<fadein start=\"1000\" duration=\"1000\" target=\"2\"/>"},
        {"crossfade",     "<crossfade start=\"1000\" duration=\"1000\" target=\"2\"/>"},
        {"fadeout",       "<fadeout start=\"1000\" duration=\"1000\" color=\"white\"/>"},
        {"wipe-left",     "<wipe type=\"normal\" direction=\"left\" start=\"1000\" duration=\"1000\" target=\"2\"/>"},
        {"wipe-right",    "<wipe type=\"normal\" direction=\"right\" start=\"1000\" duration=\"1000\" target=\"2\"/>"},
        {"wipe-up",       "<wipe type=\"normal\" direction=\"up\" start=\"1000\" duration=\"1000\" target=\"2\"/>"},
        {"wipe-down",     "<wipe type=\"normal\" direction=\"down\" start=\"1000\" duration=\"1000\" target=\"2\"/>"},
        {"push-left",     "<wipe type=\"push\" direction=\"left\" start=\"1000\" duration=\"1000\" target=\"2\"/>"},
        {"push-right",    "<wipe type=\"push\" direction=\"right\" start=\"1000\" duration=\"1000\" target=\"2\"/>"},
        {"push-up",       "<wipe type=\"push\" direction=\"up\" start=\"1000\" duration=\"1000\" target=\"2\"/>"},
        {"push-down",     "<wipe type=\"push\" direction=\"down\" start=\"1000\" duration=\"1000\" target=\"2\"/>"},
        {"viewchange",    "<viewchange start=\"1000\" duration=\"1000\" srcx=\"80\" srcy=\"60\" srcw=\"160\" srch=\"120\"/>"},
        {"animate",       "<animate start=\"1000\" duration=\"1000\" target=\"3\" dstx=\"20\" dsty=\"15\" dstw=\"40\" dsth=\"30\"/>"},
        {"ratio-kept",    "<fadein start=\"1000\" duration=\"1000\" target=\"2\" dsty=\"15\" dsth=\"30\" aspect=\"true\"/>"},
        {"ratio-not-kept",  "<fadein start=\"1000\" duration=\"1000\" target=\"2\" dsty=\"15\" dsth=\"30\" aspect=\"false\"/>"},
    };
    // clang-format on
    for (const auto& e : effects) {
        // Sixteen effects at three points give 48 rows. The row's tag, such as "wipe-left-50", is
        // also the name of its golden file, so renaming an effect means renaming three pictures.
        for (int percent : {0, 50, 100})
            QTest::addRow("%s-%d", e.name, percent) << QByteArray(e.effect);
    }
}

void GoldenFrames::matchesGolden()
{
    QFETCH(QByteArray, effect);
    const QString name = QString::fromLatin1(QTest::currentDataTag());
    // The last piece after a dash is the percentage, so names may hold dashes themselves:
    // "ratio-not-kept-100" gives 100.
    const int percent = name.section(QLatin1Char('-'), -1).toInt();
    PreviewClip clip;
    const Result opened = clip.OpenText(MakeScript(effect.constData()), GetPreviewDataFolder());
    QVERIFY2(opened, opened.GetMessage().c_str());
    // A warning fails the row too, even when the script opens.
    QVERIFY(clip.GetWarnings().empty());
    FrameRenderer renderer(clip);
    // 0, 50 and 100 % become 1000, 1500 and 2000 ms. The fill has no duration, so its three frames
    // show it at its start and at two later times.
    const QImage frame = renderer.Render(1000 + percent * 10);
    const QString path = GetGoldenFolder() + QLatin1Char('/') + name + QStringLiteral(".png");
    // In this mode the frame becomes the new golden and nothing is compared; the row can then fail
    // on saving alone.
    if (UpdatingGoldens()) {
        QVERIFY(frame.save(path));
        return;
    }
    const QImage golden(path);
    QVERIFY2(!golden.isNull(), qPrintable(QStringLiteral("no golden frame ") + path));
    QString why;
    QVERIFY2(MatchesGolden(frame, golden, kTolerance, &why), qPrintable(name + QStringLiteral(": ") + why));
}

// The comparison is what catches a changed drawing: a frame off by more than
// the tolerance in one small patch fails, one within it passes.
void GoldenFrames::changedGoldenFails()
{
    const QImage golden(GetGoldenFolder() + QStringLiteral("/wipe-right-50.png"));
    QVERIFY(!golden.isNull());
    QString why;
    QVERIFY(MatchesGolden(golden, golden, kTolerance, &why));
    for (int step : {kTolerance, kTolerance + 1}) {
        // Each step starts from a fresh copy, so the second change doesn't add to the first. A
        // 32-bit format lets setPixel take a colour, where an indexed image would take a table
        // index.
        QImage changed = golden.convertToFormat(QImage::Format_ARGB32);
        for (int y = 30; y < 33; ++y) {
            for (int x = 40; x < 43; ++x) {
                const QRgb p = changed.pixel(x, y);
                // Red moves away from the nearer end of its range, 200 to 193 or 100 to 107 for a
                // step of 7. Always adding would wrap 255 round to 6, a far larger difference than
                // the one under test.
                changed.setPixel(x, y, qRgb(qRed(p) > 128 ? qRed(p) - step : qRed(p) + step, qGreen(p), qBlue(p)));
            }
        }
        QCOMPARE(MatchesGolden(changed, golden, kTolerance, &why), step <= kTolerance);
    }
    // One column less must be refused for its size, whatever the pixels hold.
    QVERIFY(!MatchesGolden(golden.copy(0, 0, 79, 60), golden, kTolerance, &why));
    QVERIFY(why.contains(QStringLiteral("size")));
}

QTEST_MAIN(GoldenFrames)
#include "tst_GoldenFrames.moc"
