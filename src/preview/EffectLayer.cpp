/*
 * Keeps a run of effects as two results: pixels drawn once on a transparent image, and the view
 * replayed on the state beneath. Extend adds effects at the end of the run, and LayOver applies
 * both results to a state. The view depends on what lies below, so LayOver compares it on each
 * call.
 */
#include "preview/EffectLayer.h"

#include "preview/EffectPainter.h"

#include <QPainter>

#include <algorithm>

namespace {

bool SameView(const DisplayState& a, const DisplayState& b)
{
    return a.viewHandle == b.viewHandle && a.viewSource == b.viewSource && a.viewDestination == b.viewDestination &&
           a.viewAspect == b.viewAspect;
}

void CopyView(const DisplayState& from, DisplayState& to)
{
    to.viewHandle = from.viewHandle;
    to.viewSource = from.viewSource;
    to.viewDestination = from.viewDestination;
    to.viewAspect = from.viewAspect;
}

} // namespace

EffectLayer::EffectLayer(std::size_t first, const QSize& size)
    : m_first(first), m_end(first), m_pixels(size, QImage::Format_ARGB32_Premultiplied)
{
    m_pixels.fill(Qt::transparent);
}

void EffectLayer::Extend(std::size_t end, const std::vector<RealPixEffect>& effects, int clipEnd,
                         EffectPainter& painter)
{
    // The view gathered in this local state is dropped; LayOver works it out from the real one.
    DisplayState layer;
    layer.image = std::move(m_pixels);
    for (; m_end < end; ++m_end) {
        const RealPixEffect& effect = effects[m_end];
        if (effect.start > clipEnd)
            continue;
        painter.Apply(effect, 1.0, effect.duration, layer);
        m_completeFrom = std::max(m_completeFrom, qint64(effect.start) + effect.duration);
    }
    m_pixels = std::move(layer.image);
}

void EffectLayer::LayOver(DisplayState& state, const std::vector<RealPixEffect>& effects, int clipEnd,
                          const EffectPainter& painter)
{
    {
        QPainter over(&state.image);
        over.drawImage(0, 0, m_pixels);
    }
    // A changed view restarts the replay at m_first; otherwise only effects added since the last
    // call are replayed, from m_viewEnd.
    if (!m_viewKnown || !SameView(m_viewBefore, state)) {
        CopyView(state, m_viewBefore);
        CopyView(state, m_viewAfter);
        m_viewEnd = m_first;
        m_viewKnown = true;
    }
    for (; m_viewEnd < m_end; ++m_viewEnd) {
        if (effects[m_viewEnd].start <= clipEnd)
            painter.ApplyUnseen(effects[m_viewEnd], m_viewAfter);
    }
    CopyView(m_viewAfter, state);
}
