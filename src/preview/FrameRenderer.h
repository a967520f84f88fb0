#pragma once

#include "preview/DisplayState.h"
#include "preview/EffectLayer.h"
#include "preview/EffectPainter.h"
#include "preview/PictureCache.h"
#include "preview/RenderOptions.h"
#include "preview/reader/RealPixTimeline.h"

#include <QImage>

#include <list>
#include <vector>

class PreviewClip;

// Draws the display of a clip at any instant: the background, then every
// effect in document order at its own progress. The result depends only on
// the clip and the time; what it keeps (decoded pictures, the display after
// runs of completed effects, and layers of the completed effects behind one
// still running) only saves work, so playing forwards redraws just the
// effects still running.
class FrameRenderer {
public:
    explicit FrameRenderer(const PreviewClip& clip, const RenderOptions& options = {});

    // The display at ms from the clip's start (clamped to the clip).
    QImage Render(int ms);

    // The size the display is drawn at: the script's (DisplaySize), or as
    // RenderOptions::drawnSize asked, within the memory a frame may take.
    QSize GetSize() const { return m_blank.image.size(); }
    // The display's size as the script names it.
    QSize GetDisplaySize() const { return m_displaySize; }
    int GetDuration() const { return m_timeline.head.duration; }
    const PictureCache& GetPictures() const { return m_pictures; }
    // Why pictures that effects begun by ms draw could not be decoded (of
    // those decoded so far), one a line; "" when every one shows.
    QString DescribeProblemsAt(int ms) const;

private:
    struct Checkpoint {
        std::size_t applied; // effects 0 .. applied-1 complete
        DisplayState state;
    };

    bool IsComplete(const RealPixEffect& effect, int ms) const;
    std::size_t CountComplete(int ms) const;
    const Checkpoint& Advance(std::size_t complete);
    std::vector<std::size_t> FindCovered(std::size_t from, std::size_t to);
    std::size_t FindRunEnd(std::size_t first, int ms);
    EffectLayer& GetLayer(std::size_t first, std::size_t end, int ms);
    void AddCheckpoint(const Checkpoint& checkpoint);

    QSize m_displaySize;
    RealPixTimeline m_timeline; // as drawn, at GetSize()
    PictureCache m_pictures;
    EffectPainter m_painter;
    DisplayState m_blank;
    std::vector<Checkpoint> m_checkpoints; // by applied, ascending
    std::size_t m_maxCheckpoints = 2;
    std::size_t m_maxLayers = 1;
    Checkpoint m_latest;
    std::list<EffectLayer> m_layers; // the most recently used first
};
