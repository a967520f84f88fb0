/*
 * Draws effects onto a display state, and tells beforehand what a complete effect would do to it.
 * Apply picks a method by kind; one that brings in a picture gets it from the cache, has Place
 * resolve its rectangles, paints through Draw and records the placement with Remember, where a
 * later ViewChange picks it up. GetReach, GetCover, PaintsOpaque and ApplyUnseen predict that same
 * drawing so that callers can leave effects out. They must stay in step with the drawing methods:
 * when one paints or remembers something else, its prediction has to follow.
 */
#include "preview/EffectPainter.h"

#include "preview/PictureCache.h"
#include "preview/PictureGeometry.h"

#include <QPainter>

#include <cmath>

namespace {

QColor ToColor(std::uint32_t rgb)
{
    // The colour carries no alpha of its own, so full alpha is put in: 0x00FF00 becomes
    // 0xFF00FF00.
    return QColor::fromRgb(QRgb(0xFF000000u | rgb));
}

// A missing picture: grey, framed and crossed in red, so nobody takes it for content.
void DrawPlaceholder(QPainter& painter, const QRectF& target)
{
    painter.fillRect(target, QColor(128, 128, 128));
    painter.setPen(QPen(QColor(220, 0, 0), 2));
    painter.drawRect(target.adjusted(1, 1, -1, -1));
    painter.drawLine(target.topLeft(), target.bottomRight());
    painter.drawLine(target.topRight(), target.bottomLeft());
}

// The pixels wholly inside rect.
QRect Inside(const QRectF& rect)
{
    // Rounding goes inwards, as a partly covered edge pixel is not surely painted. For 0.5 to 10.5
    // this gives 1 and an exclusive end of 10; QRect takes inclusive corners, hence the 1
    // subtracted, leaving pixels 1 to 9.
    const QPoint topLeft(int(std::ceil(rect.left())), int(std::ceil(rect.top())));
    const QPoint end(int(std::floor(rect.right())), int(std::floor(rect.bottom())));
    return QRect(topLeft, end - QPoint(1, 1));
}

// True for the kinds that bring in effect.target; a view change redraws the picture held in the
// state instead.
bool DrawsPicture(const RealPixEffect& effect)
{
    switch (effect.kind) {
    case RealPixEffectKind::FadeIn:
    case RealPixEffectKind::CrossFade:
    case RealPixEffectKind::Wipe:
    case RealPixEffectKind::Animate:
        return true;
    default:
        return false;
    }
}

} // namespace

// head and pictures are held by reference and must outlive the painter, while options is copied.
EffectPainter::EffectPainter(const RealPixHead& head, PictureCache& pictures, const RenderOptions& options)
    : m_head(head), m_pictures(pictures), m_options(options), m_display(head.width, head.height)
{
}

void EffectPainter::Apply(const RealPixEffect& effect, double progress, int elapsed, DisplayState& state)
{
    switch (effect.kind) {
    case RealPixEffectKind::Fill:
        // A fill has no gradual stage: it is complete as soon as it is applied, whatever the
        // progress.
        return Fill(effect, 1.0, state);
    case RealPixEffectKind::FadeOut:
        return Fill(effect, progress, state);
    case RealPixEffectKind::FadeIn:
    // Both kinds blend the new picture over whatever the display already holds, so one method
    // serves them.
    case RealPixEffectKind::CrossFade:
        return FadeIn(effect, progress, state);
    case RealPixEffectKind::Wipe:
        return effect.push ? Push(effect, progress, state) : Wipe(effect, progress, state);
    case RealPixEffectKind::ViewChange:
        return ViewChange(effect, progress, state);
    case RealPixEffectKind::Animate:
        return Animate(effect, elapsed, state);
    }
}

EffectPainter::Placement EffectPainter::Place(const RealPixEffect& effect, const QSize& pictureSize) const
{
    Placement placement;
    placement.source = ResolveRect(effect.src, QSizeF(pictureSize));
    placement.destination = ResolveRect(effect.dst, m_display);
    // A negative aspect on the effect means it sets none, and the head's value applies.
    placement.aspect = effect.aspect < 0 ? m_head.aspect : effect.aspect == 1;
    return placement;
}

QRect EffectPainter::GetReach(const RealPixEffect& effect)
{
    if (!DrawsPicture(effect))
        return {};
    const QSize size = m_pictures.GetHeader(effect.target).size;
    if (size.isEmpty())
        return {};
    const Placement placement = Place(effect, size);
    // A push also paints the background around its picture, so it changes the whole destination.
    if (effect.kind == RealPixEffectKind::Wipe && effect.push)
        return placement.destination.toRect();
    const QRect outer = FitRect(placement.source, placement.destination, placement.aspect).toAlignedRect();
    // The reach may be too large but not too small, since FrameRenderer skips an effect whose
    // reach is covered. The outward rounding and one more pixel on each side leave room for
    // smoothed edges.
    return outer.adjusted(-1, -1, 1, 1) & QRect(QPoint(0, 0), m_display.toSize());
}

bool EffectPainter::PaintsOpaque(const RealPixEffect& effect)
{
    switch (effect.kind) {
    case RealPixEffectKind::Fill:
    case RealPixEffectKind::FadeOut:
        return true;
    case RealPixEffectKind::ViewChange:
        return false;
    case RealPixEffectKind::Wipe:
        if (effect.push)
            return true; // the picture comes in on the background
        break;
    default:
        break;
    }
    // The header is asked first because it can settle the question without decoding; only when it
    // does not say opaque is the picture fetched.
    const PictureHeader header = m_pictures.GetHeader(effect.target);
    if (header.opaque)
        return true;
    const auto picture = m_pictures.Get(effect.target);
    return picture->IsMissing() || picture->opaque; // a placeholder is opaque
}

QRect EffectPainter::GetCover(const RealPixEffect& effect)
{
    if (!PaintsOpaque(effect))
        return {};
    const QRectF destination = ResolveRect(effect.dst, m_display);
    if (!DrawsPicture(effect))
        return Inside(destination);
    if (effect.kind == RealPixEffectKind::Wipe && effect.push)
        return destination.toRect();
    const Placement placement = Place(effect, m_pictures.GetHeader(effect.target).size);
    // The picture's whole pixels are also limited to the rounded destination, as a wipe clips its
    // drawing to whole pixels.
    return Inside(FitRect(placement.source, placement.destination, placement.aspect)) & destination.toRect();
}

// Must leave the same view as Apply at progress 1. The placement uses the header's size, so a
// covered picture need not be decoded.
void EffectPainter::ApplyUnseen(const RealPixEffect& effect, DisplayState& state) const
{
    switch (effect.kind) {
    case RealPixEffectKind::Fill:
    case RealPixEffectKind::FadeOut:
        return ForgetCoveredView(ResolveRect(effect.dst, m_display), state);
    case RealPixEffectKind::ViewChange:
        return; // never left out: it draws from the view
    case RealPixEffectKind::Wipe:
        if (effect.push && ResolveRect(effect.dst, m_display).toRect().isEmpty())
            return; // a push into nothing draws nothing
        break;
    default:
        break;
    }
    Remember(effect, Place(effect, m_pictures.GetHeader(effect.target).size), state);
}

void EffectPainter::Draw(QPainter& painter, const PreviewPicture& picture, const QImage& frame,
                         const Placement& placement) const
{
    // A picture of known size that cannot be decoded holds its place.
    const QRectF target = FitRect(placement.source, placement.destination, placement.aspect);
    if (picture.IsMissing()) {
        DrawPlaceholder(painter, target);
        return;
    }
    // Placements are in original pixels, but the frame may have been decoded at another size. With
    // a scale of 0.5, a source at (100, 0) of 200 x 100 becomes (50, 0) of 100 x 50 in the frame.
    const QRectF kept(placement.source.topLeft() * picture.scale, placement.source.size() * picture.scale);
    const QRect whole = target.toRect();
    // The plain copy needs whole-pixel rectangles on both sides and equal sizes; anything else is
    // resampled by the smooth drawing below.
    if (whole == target && kept.toRect() == kept && whole.size() == kept.size().toSize()) {
        painter.drawImage(whole.topLeft(), frame, kept.toRect()); // one to one: a copy
        return;
    }
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(target, frame, kept);
}

// The rectangles are kept as they were before aspect fitting, so ViewChange can interpolate them
// and fit the result anew.
void EffectPainter::Remember(const RealPixEffect& effect, const Placement& placement, DisplayState& state) const
{
    state.viewHandle = effect.target;
    state.viewSource = placement.source;
    state.viewDestination = placement.destination;
    state.viewAspect = placement.aspect;
}

void EffectPainter::Fill(const RealPixEffect& effect, double opacity, DisplayState& state) const
{
    const QRectF area = ResolveRect(effect.dst, m_display);
    QPainter painter(&state.image);
    painter.setOpacity(opacity);
    painter.fillRect(area, ToColor(effect.color));
    // Below full opacity the old picture still shows through, so a view change can still move it.
    if (opacity >= 1.0)
        ForgetCoveredView(area, state);
}

// A picture painted over whole is gone: a later view change has nothing to move.
void EffectPainter::ForgetCoveredView(const QRectF& area, DisplayState& state) const
{
    if (area.contains(FitRect(state.viewSource, state.viewDestination, state.viewAspect)))
        state.viewHandle = 0;
}

void EffectPainter::FadeIn(const RealPixEffect& effect, double progress, DisplayState& state)
{
    const auto picture = m_pictures.Get(effect.target);
    const Placement placement = Place(effect, picture->originalSize);
    QPainter painter(&state.image);
    painter.setOpacity(progress);
    // front() is not called for a missing picture; Draw then paints the placeholder and ignores
    // the empty frame.
    Draw(painter, *picture, picture->IsMissing() ? QImage() : picture->frames.front(), placement);
    Remember(effect, placement, state);
}

void EffectPainter::Wipe(const RealPixEffect& effect, double progress, DisplayState& state)
{
    const auto picture = m_pictures.Get(effect.target);
    const Placement placement = Place(effect, picture->originalSize);
    QPainter painter(&state.image);
    const QRectF revealed =
        WipeRevealed(placement.destination, effect.direction, progress, m_options.wipeFromNamedSide);
    painter.setClipRect(revealed.toRect());
    Draw(painter, *picture, picture->IsMissing() ? QImage() : picture->frames.front(), placement);
    Remember(effect, placement, state);
}

void EffectPainter::Push(const RealPixEffect& effect, double progress, DisplayState& state)
{
    const auto picture = m_pictures.Get(effect.target);
    Placement placement = Place(effect, picture->originalSize);
    const QRect area = placement.destination.toRect();
    if (area.isEmpty())
        return;
    // Copied out before any painting, because the old content is drawn back shifted onto the same
    // image.
    const QImage old = state.image.copy(area);
    // The new content: the picture on the background, in the area's own coordinates.
    QImage incoming(area.size(), QImage::Format_ARGB32_Premultiplied);
    incoming.fill(ToColor(m_head.background));
    {
        QPainter layer(&incoming);
        Placement local = placement;
        // Only the whole-pixel corner is subtracted, so a fractional part of the destination stays
        // and the picture falls on the same subpixel position as on the display.
        local.destination.translate(-area.topLeft());
        Draw(layer, *picture, picture->IsMissing() ? QImage() : picture->frames.front(), local);
    }
    const bool flip = m_options.wipeFromNamedSide;
    const QPoint offset = PushOffset(area, effect.direction, progress, flip).toPoint();
    const QPoint step = PushStep(area, effect.direction, flip).toPoint();
    QPainter painter(&state.image);
    // Both images stick out of the area while they move; the clip keeps them off the rest of the
    // display.
    painter.setClipRect(area);
    painter.drawImage(area.topLeft() + offset, old);
    // The new content trails the old by one step. With an offset of (30, 0) and a step of (100,
    // 0), the old lands 30 to the right and the new 70 to the left.
    painter.drawImage(area.topLeft() + offset - step, incoming);
    Remember(effect, placement, state);
}

void EffectPainter::ViewChange(const RealPixEffect& effect, double progress, DisplayState& state)
{
    if (state.viewHandle == 0)
        return; // nothing shown yet to pan or zoom
    const auto picture = m_pictures.Get(state.viewHandle);
    Placement from{state.viewSource, state.viewDestination, state.viewAspect};
    // Whatever the effect leaves unset stays as it is in the current view. Only the rectangles
    // move with progress; a new aspect setting applies from the first frame.
    Placement to = from;
    if (effect.src.set)
        to.source = ResolveRect(effect.src, QSizeF(picture->originalSize));
    if (effect.dst.set)
        to.destination = ResolveRect(effect.dst, m_display);
    if (effect.aspect >= 0)
        to.aspect = effect.aspect == 1;
    Placement now = to;
    now.source = InterpolateRect(from.source, to.source, progress);
    now.destination = InterpolateRect(from.destination, to.destination, progress);
    QPainter painter(&state.image);
    // Clears the picture's old place first, or the parts it moves away from would stay on the
    // display.
    painter.fillRect(FitRect(from.source, from.destination, from.aspect), ToColor(m_head.background));
    Draw(painter, *picture, picture->IsMissing() ? QImage() : picture->frames.front(), now);
    // The state now holds the view at this progress, not the starting one. Each frame of a running
    // view change must therefore be applied to a fresh copy of the state before it, as
    // FrameRenderer::Render does, or the movement would add up.
    state.viewSource = now.source;
    state.viewDestination = now.destination;
    state.viewAspect = now.aspect;
}

// Time picks the frame here, not progress. A complete effect arrives with elapsed equal to its
// duration, so 1000 of 1000 ms asks for the frame at 999; a duration of 0 asks for the one at 0.
void EffectPainter::Animate(const RealPixEffect& effect, int elapsed, DisplayState& state)
{
    const auto picture = m_pictures.Get(effect.target);
    const Placement placement = Place(effect, picture->originalSize);
    // The last instant of the effect still shows the frame before the loop starts again.
    const int at = effect.duration > 0 ? std::min(elapsed, effect.duration - 1) : 0;
    QPainter painter(&state.image);
    Draw(painter, *picture, picture->IsMissing() ? QImage() : picture->GetFrameAt(at), placement);
    Remember(effect, placement, state);
}
