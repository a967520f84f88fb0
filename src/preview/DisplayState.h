#pragma once

#include <QImage>
#include <QRectF>

// The persistent display, and the picture it last brought in (which a view
// change pans and zooms): its handle, source rectangle in the picture's own
// pixels, destination rectangle on the display, and whether it keeps its
// aspect ratio.
struct DisplayState {
    QImage image;
    int viewHandle = 0;
    QRectF viewSource;
    QRectF viewDestination;
    bool viewAspect = true;
};
