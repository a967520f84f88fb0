#pragma once

#include "preview/DisplayState.h"
#include "preview/RenderOptions.h"
#include "preview/reader/RealPixTimeline.h"

class PictureCache;
class QPainter;
struct PreviewPicture;

// Applies one effect at a progress above 0 (1: complete) to the display.
class EffectPainter {
public:
    EffectPainter(const RealPixHead& head, PictureCache& pictures, const RenderOptions& options);

    // elapsed is the milliseconds since the effect began (animations count
    // their frames in it).
    void Apply(const RealPixEffect& effect, double progress, int elapsed, DisplayState& state);

    // For a complete effect: the pixels it may change, found without
    // decoding its picture (empty unless it draws one of known size).
    QRect GetReach(const RealPixEffect& effect);
    // For a complete effect: the pixels it surely paints opaque over whatever
    // was there (empty when it cannot tell); it may decode the picture.
    QRect GetCover(const RealPixEffect& effect);
    // Whether a complete effect paints only opaque pixels (it may decode
    // the picture to tell).
    bool PaintsOpaque(const RealPixEffect& effect);
    // A complete effect other than a view change, without its pixels: only
    // what it leaves besides them (the picture a view change moves).
    void ApplyUnseen(const RealPixEffect& effect, DisplayState& state) const;

private:
    struct Placement {
        QRectF source; // in the picture's own pixels
        QRectF destination;
        bool aspect = true;
    };

    void Fill(const RealPixEffect& effect, double opacity, DisplayState& state) const;
    void FadeIn(const RealPixEffect& effect, double progress, DisplayState& state);
    void Wipe(const RealPixEffect& effect, double progress, DisplayState& state);
    void Push(const RealPixEffect& effect, double progress, DisplayState& state);
    void ViewChange(const RealPixEffect& effect, double progress, DisplayState& state);
    void Animate(const RealPixEffect& effect, int elapsed, DisplayState& state);

    Placement Place(const RealPixEffect& effect, const QSize& pictureSize) const;
    void Draw(QPainter& painter, const PreviewPicture& picture, const QImage& frame, const Placement& placement) const;
    void Remember(const RealPixEffect& effect, const Placement& placement, DisplayState& state) const;
    void ForgetCoveredView(const QRectF& area, DisplayState& state) const;

    const RealPixHead& m_head;
    PictureCache& m_pictures;
    RenderOptions m_options;
    QSizeF m_display;
};
