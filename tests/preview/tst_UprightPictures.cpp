// Photos of each Exif orientation, decoded by the player's cache (shrunk while
// decoding, so the turned photo is read at the turned size) and by the record
// dialog's preview: upright, at the upright size.
#include "preview/PictureCache.h"
#include "preview/PreviewPicture.h"
#include "preview/ui/PicturePreview.h"
#include "support/PictureFixtures.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTransform>

namespace {

const QColor kCorners[4] = {QColor(230, 30, 30), QColor(30, 200, 40), QColor(40, 40, 220), QColor(240, 220, 30)};

// 48 x 32, a block of each colour in its corner: top left, top right,
// bottom left, bottom right.
QImage Upright()
{
    QImage image(48, 32, QImage::Format_RGB32);
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 48; ++x)
            image.setPixelColor(x, y, kCorners[(x >= 24) + 2 * (y >= 16)]);
    }
    return image;
}

// The stored pixels that the orientation turns into the upright picture: 5
// and 7 mirror along a diagonal (their own inverses), 6 and 8 are turned a
// quarter the other way.
QImage StoredFor(int orientation)
{
    const QImage upright = Upright();
    switch (orientation) {
    case 2:
        return upright.mirrored(true, false);
    case 3:
        return upright.mirrored(true, true);
    case 4:
        return upright.mirrored(false, true);
    case 5:
        return upright.transformed(QTransform().rotate(90)).mirrored(true, false);
    case 6:
        return upright.transformed(QTransform().rotate(270));
    case 7:
        return upright.transformed(QTransform().rotate(90)).mirrored(false, true);
    case 8:
        return upright.transformed(QTransform().rotate(90));
    default:
        return upright;
    }
}

// An Exif APP1 segment with the orientation, little-endian.
QByteArray ExifSegment(int orientation)
{
    const char block[] = {
        'E', 'x', 'i', 'f', 0, 0, 'I', 'I', 42, 0, 8, 0, 0, 0, 1, 0, 0x12, 0x01, 3, 0, 1, 0, 0, 0, char(orientation),
        0,   0,   0,   0,   0, 0, 0};
    const QByteArray payload(block, sizeof block);
    QByteArray segment("\xFF\xE1", 2);
    const int length = int(payload.size()) + 2;
    segment.append(char(length >> 8)).append(char(length & 0xFF)).append(payload);
    return segment;
}

QString WritePhoto(const QTemporaryDir& dir, int orientation)
{
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    StoredFor(orientation).save(&buffer, "JPEG", 95);
    jpeg.insert(2, ExifSegment(orientation)); // right after SOI
    const QString path = dir.filePath(QStringLiteral("o%1.jpg").arg(orientation));
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(jpeg);
    return path;
}

// True when each corner shows its colour.
bool IsUpright(const QImage& image, QString* why)
{
    const QPoint corners[4] = {
        {1, 1}, {image.width() - 2, 1}, {1, image.height() - 2}, {image.width() - 2, image.height() - 2}};
    for (int i = 0; i < 4; ++i) {
        const QColor got = image.pixelColor(corners[i]);
        const int off = std::abs(got.red() - kCorners[i].red()) + std::abs(got.green() - kCorners[i].green()) +
                        std::abs(got.blue() - kCorners[i].blue());
        if (off > 60) {
            *why = QStringLiteral("corner %1 is %2").arg(i).arg(got.name());
            return false;
        }
    }
    return true;
}

} // namespace

class TestUprightPictures : public QObject {
    Q_OBJECT

private slots:
    void photosAreUpright_data()
    {
        QTest::addColumn<int>("orientation");
        for (int o = 1; o <= 8; ++o)
            QTest::addRow("orientation %d", o) << o;
    }
    void photosAreUpright()
    {
        QFETCH(int, orientation);
        QTemporaryDir dir;
        const QString path = WritePhoto(dir, orientation);
        QString why;
        if (orientation != 1)
            QVERIFY2(!IsUpright(StoredFor(orientation), &why), "the stored photo itself must not look upright");

        // The cache of a display of 24 x 16: the photo shrunk by half.
        PictureCache cache(QSize(24, 16), 64 << 20);
        cache.Declare(1, path);
        QCOMPARE(cache.GetHeader(1).size, QSize(48, 32));
        const auto picture = cache.Get(1);
        QVERIFY(!picture->IsMissing());
        QCOMPARE(picture->originalSize, QSize(48, 32));
        QCOMPARE(picture->frames.front().size(), QSize(24, 16));
        QVERIFY2(IsUpright(picture->frames.front(), &why), qPrintable(why));

        // The record dialog's preview, fitted into 12 x 12.
        QSize natural;
        const QImage preview = LoadPreviewPicture(
            path, [](const QSize& size) { return size.scaled(12, 12, Qt::KeepAspectRatio); }, &natural);
        QCOMPARE(natural, QSize(48, 32));
        QCOMPARE(preview.size(), QSize(12, 8));
        QVERIFY2(IsUpright(preview, &why), qPrintable(why));
    }
};

QTEST_MAIN(TestUprightPictures)
#include "tst_UprightPictures.moc"
