#pragma once

#include <QImage>
#include <QImageReader>
#include <QSize>
#include <QString>

// Photos as they are shown: turned upright by their Exif orientation
// (pictures/PictureOrientation.h), whose quarter turns swap the sides.

QSize UprightSize(const QSize& stored, int orientation);
// The stored pixels turned as the orientation says.
QImage TurnUpright(const QImage& stored, int orientation);

// ReadScaledPicture of the picture at path, upright: wanted counts in the
// upright picture (its own size when invalid or larger), and so does the
// result. The reader must not turn pictures itself.
QImage ReadUprightPicture(QImageReader& reader, int orientation, const QSize& wanted, QString* problem);
