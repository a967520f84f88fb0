/*
 * Turns decoded pictures upright and converts sizes between stored and upright terms, so that
 * scaling happens during the read and only the scaled result is turned.
 */
#include "preview/UprightPicture.h"

#include "pictures/PictureOrientation.h"
#include "preview/ScaledPicture.h"

#include <QTransform>

QSize UprightSize(const QSize& stored, int orientation)
{
    // Swapping twice restores the size, so this one call also converts an upright size back to a
    // stored one.
    return SwapsSides(orientation) ? stored.transposed() : stored;
}

QImage TurnUpright(const QImage& stored, int orientation)
{
    // Mirrored first, then turned a quarter clockwise where the orientation
    // says so (5 and 7 are the mirrored quarter turns); 8 is three quarters.
    const bool mirror = orientation == 2 || orientation == 3 || orientation == 7;
    const bool flip = orientation == 3 || orientation == 4 || orientation == 5;
    QImage image = mirror || flip ? stored.mirrored(mirror, flip) : stored;
    if (orientation >= 5 && orientation <= 7)
        image = image.transformed(QTransform().rotate(90));
    else if (orientation == 8)
        image = image.transformed(QTransform().rotate(270));
    return image;
}

QImage ReadUprightPicture(QImageReader& reader, int orientation, const QSize& wanted, QString* problem)
{
    // With orientation 6, a wanted 300 x 400 is read as 400 x 300, which the quarter turn makes
    // 300 x 400.
    const QImage stored = ReadScaledPicture(reader, UprightSize(wanted, orientation), problem);
    return orientation == 1 || stored.isNull() ? stored : TurnUpright(stored, orientation);
}
