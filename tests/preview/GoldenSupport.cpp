/*
 * Compares rendered frames with golden images, and tells the tests where the goldens and their
 * data lie and whether to write new ones.
 */
#include "GoldenSupport.h"

#include <cstdlib>

bool MatchesGolden(const QImage& actual, const QImage& golden, int tolerance, QString* why)
{
    if (actual.size() != golden.size()) {
        *why = QStringLiteral("size %1 x %2, golden %3 x %4")
                   .arg(actual.width())
                   .arg(actual.height())
                   .arg(golden.width())
                   .arg(golden.height());
        return false;
    }
    // One format for both, so that pixel() gives channels that compare directly however the images
    // were stored.
    const QImage a = actual.convertToFormat(QImage::Format_ARGB32);
    const QImage g = golden.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = g.pixel(x, y);
            const int worst = std::max({std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                                        std::abs(qBlue(p) - qBlue(q)), std::abs(qAlpha(p) - qAlpha(q))});
            // A difference equal to tolerance passes: with 2, channels of 100 and 102 match, 100
            // and 103 do not.
            if (worst > tolerance) {
                *why = QStringLiteral("pixel (%1, %2) is #%3, golden #%4")
                           .arg(x)
                           .arg(y)
                           .arg(p, 8, 16, QLatin1Char('0'))
                           .arg(q, 8, 16, QLatin1Char('0'));
                return false;
            }
        }
    }
    return true;
}

QString GetGoldenFolder()
{
    return QStringLiteral(SW_SOURCE_DIR "/tests/preview/golden");
}

QString GetPreviewDataFolder()
{
    return QStringLiteral(SW_SOURCE_DIR "/tests/preview/data");
}

bool UpdatingGoldens()
{
    const char* value = std::getenv("SW_UPDATE_GOLDEN");
    // getenv gives null when the variable is unset; just the first character is looked at, so "10"
    // turns updating on too.
    return value && *value == '1';
}
