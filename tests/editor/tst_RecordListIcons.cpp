/*
 * Renders the icons for kinds 0 to 33 into images, counts their visible pixels and compares their
 * raw bytes, so a missing, nearly empty or duplicated picture fails under its kind number.
 */
#include "list/KindIcons.h"

#include <QGuiApplication>
#include <QImage>
#include <QSet>
#include <QTest>

namespace {

// How many pixels of the icon drawn at size are not transparent.
int InkedPixels(const QIcon& icon, int size, qreal ratio = 1.0)
{
    const QImage image = icon.pixmap(QSize(size, size), ratio).toImage().convertToFormat(QImage::Format_ARGB32);
    int inked = 0;
    // The bounds come from the image, not from size: at ratio 2.0 a size of 16 gives up to 32 x 32
    // pixels.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            inked += qAlpha(image.pixel(x, y)) > 0 ? 1 : 0;
    return inked;
}

} // namespace

// Every kind has its own picture, drawn at list size, at large size and for
// high-density screens; any other number has none.
class TestRecordListIcons : public QObject {
    Q_OBJECT

private slots:
    void everyKindHasItsOwnIcon()
    {
        QSet<QByteArray> seen;
        for (int kind = 0; kind <= 33; ++kind) {
            const QIcon icon = KindIcon(kind);
            QVERIFY2(!icon.isNull(), qPrintable(QString::number(kind)));
            QVERIFY2(InkedPixels(icon, 16) > 30, qPrintable(QString::number(kind)));
            // Four times the area of 16 x 16, so four times the threshold.
            QVERIFY2(InkedPixels(icon, 32) > 120, qPrintable(QString::number(kind)));
            const QImage image = icon.pixmap(16, 16).toImage().convertToFormat(QImage::Format_ARGB32);
            // At four bytes a pixel the rows have no padding to upset the comparison; QByteArray
            // copies them, so the set outlives each image.
            const QByteArray bytes(reinterpret_cast<const char*>(image.constBits()), image.sizeInBytes());
            QVERIFY2(!seen.contains(bytes), qPrintable(QStringLiteral("kind %1 looks like another").arg(kind)));
            seen.insert(bytes);
        }
    }

    void highDensityPixmapsAreDrawnAtFullSize()
    {
        const QPixmap pixmap = KindIcon(1).pixmap(QSize(16, 16), 2.0);
        QCOMPARE(pixmap.size(), QSize(32, 32));
        QCOMPARE(pixmap.devicePixelRatio(), 2.0);
    }

    void otherNumbersHaveNone()
    {
        // -1 and 34 lie just outside the range.
        for (int kind : {-1, 34, 63, 127}) {
            QVERIFY(KindIcon(kind).isNull());
            QVERIFY(KindIconPath(kind).isEmpty());
        }
    }
};

QTEST_MAIN(TestRecordListIcons)
#include "tst_RecordListIcons.moc"
