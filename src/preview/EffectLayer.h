#pragma once

#include "preview/DisplayState.h"
#include "preview/reader/RealPixTimeline.h"

#include <QImage>

#include <cstddef>
#include <vector>

class EffectPainter;

// A run of completed effects that each paint only opaque pixels, drawn once
// on a transparent layer. Laid over any display, the layer gives what
// drawing the effects on it gives, so the run behind an effect still
// running is not drawn again for every frame. It grows as more effects of
// the run complete.
class EffectLayer {
public:
    EffectLayer(std::size_t first, const QSize& size);

    std::size_t GetFirst() const { return m_first; }
    // One past the last effect drawn.
    std::size_t GetEnd() const { return m_end; }
    // The instant from which every effect drawn is complete.
    qint64 GetCompleteFrom() const { return m_completeFrom; }

    // Draws the effects from GetEnd() to end; those starting after the
    // clip's end (clipEnd) never run and are passed over.
    void Extend(std::size_t end, const std::vector<RealPixEffect>& effects, int clipEnd, EffectPainter& painter);
    // Lays the run over state: its pixels, and what its effects leave for a
    // view change (worked out again only when the view under it changes).
    void LayOver(DisplayState& state, const std::vector<RealPixEffect>& effects, int clipEnd,
                 const EffectPainter& painter);

private:
    std::size_t m_first;
    std::size_t m_end;
    qint64 m_completeFrom = 0;
    QImage m_pixels;
    bool m_viewKnown = false;
    std::size_t m_viewEnd = 0;
    DisplayState m_viewBefore; // image unused
    DisplayState m_viewAfter;
};
