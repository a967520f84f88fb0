#pragma once

#include <QSize>
#include <QtGlobal>

// Choices a player makes where scripts and guides disagree, and its budget.
struct RenderOptions {
    // Guides name the direction a wipe's edge moves towards ("right"
    // uncovers from the left edge); one tutorial reads it as the side the
    // new picture comes from. Off: towards the named side.
    bool wipeFromNamedSide = false;
    // Decoded pictures kept at once, in bytes.
    qint64 pictureBudget = 64 * 1024 * 1024;
    // The size the display is drawn at (a video's), the caller keeping its
    // shape; empty: the script's own size. Either way within the bounds of
    // FitDrawnSize (DisplayScale.h).
    QSize drawnSize;
};
