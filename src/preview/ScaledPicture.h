#pragma once

#include <QImage>
#include <QImageReader>
#include <QSize>
#include <QString>

// Decodes the picture reader reads at wanted (its own size when wanted is
// invalid or larger): a PNG row by row, shrinking as it goes, so a huge or
// 16-bit one never lands in memory whole; a JPEG shrunk by its decoder;
// anything else through Qt's reader. A null image when the picture cannot
// be shown, with problem saying why ("it is 6000 x 4000 pixels, more than the
// decoder's 128 MB allow", or the decoder's own words).
QImage ReadScaledPicture(QImageReader& reader, const QSize& wanted, QString* problem);
