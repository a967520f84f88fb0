#pragma once

#include <QtGlobal>

// Choices a player makes where scripts and guides disagree, and its budget.
struct RenderOptions {
    // Guides name the direction a wipe's edge moves towards ("right"
    // uncovers from the left edge); one tutorial reads it as the side the
    // new picture comes from. Off: towards the named side.
    bool wipeFromNamedSide = false;
    // Decoded pictures kept at once, in bytes.
    qint64 pictureBudget = 64 * 1024 * 1024;
};
