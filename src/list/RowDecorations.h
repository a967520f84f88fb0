#pragma once

#include <QColor>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QSize>

// The pictures the record list draws in its Type column while thumbnails
// show, each side pixels square (device pixels: side * ratio). The kind's
// icon goes on a picture's thumbnail as a small badge in the lower right.

// The picture's thumbnail, centred, with the kind's badge.
QPixmap ThumbnailDecoration(const QImage& thumbnail, const QIcon& kind, int side, qreal ratio);
// A picture not shown (yet): a frame with the kind's icon in the middle;
// marked (a red cross through the frame) when it cannot be shown.
QPixmap PlaceholderDecoration(const QIcon& kind, bool marked, int side, qreal ratio);
// A colour record's colour as a framed swatch.
QPixmap ColorSwatch(const QColor& color, int side, qreal ratio);
// base with the sequence check's mark in its upper left corner: a red disc
// for an error, a yellow triangle for a warning, each with "!".
QPixmap FindingBadge(const QPixmap& base, bool error);
