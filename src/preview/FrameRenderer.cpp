#include "preview/FrameRenderer.h"

#include "preview/DisplayScale.h"
#include "preview/PreviewClip.h"

#include <QStringList>

#include <algorithm>

namespace {

// The display is kept after every so many completed effects, up to a
// bounded number of copies, so scrubbing back redraws a short run.
// The copies take at most about 32 MB (24 of 640 x 480), and never fewer than two.
constexpr std::size_t kCheckpointEvery = 16;
constexpr qint64 kCheckpointBytes = 32 * 1024 * 1024;
constexpr std::size_t kMaxCheckpoints = 24;
// Effects left undrawn because later ones paint over them, and the most
// painted areas a walk back remembers.
constexpr std::size_t kNotCovered = std::size_t(-1);
constexpr std::size_t kMaxCovers = 8;
// Completed effects behind a running one are drawn on a layer from this many
// on, and a few such layers (a frame each, about 16 MB together) are kept.
constexpr std::size_t kLayerRun = 8;
constexpr qint64 kLayerBytes = 16 * 1024 * 1024;
constexpr std::size_t kMaxLayers = 4;

// The clip's timeline as drawn at the size the options ask for, within bounds.
RealPixTimeline DrawnTimeline(const RealPixTimeline& timeline, const RenderOptions& options)
{
    RealPixTimeline drawn = timeline;
    ScaleTimeline(drawn, FitDrawnSize(QSize(timeline.head.width, timeline.head.height), options.drawnSize));
    return drawn;
}

double Progress(const RealPixEffect& effect, int ms)
{
    if (effect.duration <= 0 || ms >= qint64(effect.start) + effect.duration)
        return 1.0;
    return double(ms - effect.start) / effect.duration;
}

} // namespace

FrameRenderer::FrameRenderer(const PreviewClip& clip, const RenderOptions& options)
    : m_displaySize(clip.GetTimeline().head.width, clip.GetTimeline().head.height),
      m_timeline(DrawnTimeline(clip.GetTimeline(), options)),
      m_pictures(QSize(m_timeline.head.width, m_timeline.head.height), options.pictureBudget),
      m_painter(m_timeline.head, m_pictures, options)
{
    for (const RealPixImage& image : m_timeline.images)
        m_pictures.Declare(image.handle, clip.GetPicturePath(image.handle));
    m_blank.image = QImage(m_timeline.head.width, m_timeline.head.height, QImage::Format_ARGB32_Premultiplied);
    m_blank.image.fill(QColor::fromRgb(QRgb(0xFF000000u | m_timeline.head.background)));
    m_blank.viewAspect = m_timeline.head.aspect;
    m_latest = {0, m_blank};
    const qint64 frameBytes = std::max<qint64>(1, m_blank.image.sizeInBytes());
    m_maxCheckpoints = std::clamp<std::size_t>(std::size_t(kCheckpointBytes / frameBytes), 2, kMaxCheckpoints);
    m_maxLayers = std::clamp<std::size_t>(std::size_t(kLayerBytes / frameBytes), 1, kMaxLayers);
}

// An effect starting after the clip's end never runs: it counts as done.
bool FrameRenderer::IsComplete(const RealPixEffect& effect, int ms) const
{
    return effect.start > m_timeline.head.duration || qint64(effect.start) + effect.duration <= ms;
}

std::size_t FrameRenderer::CountComplete(int ms) const
{
    std::size_t count = 0;
    while (count < m_timeline.effects.size() && IsComplete(m_timeline.effects[count], ms))
        ++count;
    return count;
}

void FrameRenderer::AddCheckpoint(const Checkpoint& checkpoint)
{
    if (!m_checkpoints.empty() && m_checkpoints.back().applied >= checkpoint.applied)
        return;
    m_checkpoints.push_back(checkpoint);
    if (m_checkpoints.size() <= m_maxCheckpoints)
        return;
    // Thin out: keep every other one, so the copies spread over the whole clip.
    std::vector<Checkpoint> kept;
    for (std::size_t i = 0; i < m_checkpoints.size(); i += 2)
        kept.push_back(std::move(m_checkpoints[i]));
    m_checkpoints.swap(kept);
}

// For each effect from .. to-1 (all complete), the later one of them that
// paints over every pixel it could change, or kNotCovered. Walking back from
// the last, an effect is drawn unless a later drawn one covers it, so only
// the pictures the display still shows are decoded.
std::vector<std::size_t> FrameRenderer::FindCovered(std::size_t from, std::size_t to)
{
    std::vector<std::size_t> coveredBy(to - from, kNotCovered);
    std::vector<std::pair<QRect, std::size_t>> covers; // the earliest last
    for (std::size_t i = to; i-- > from;) {
        const RealPixEffect& effect = m_timeline.effects[i];
        if (effect.start > m_timeline.head.duration)
            continue;
        const QRect reach = m_painter.GetReach(effect);
        for (auto cover = covers.rbegin(); !reach.isEmpty() && cover != covers.rend(); ++cover) {
            if (cover->first.contains(reach)) {
                coveredBy[i - from] = cover->second;
                break;
            }
        }
        if (coveredBy[i - from] != kNotCovered)
            continue;
        const QRect cover = m_painter.GetCover(effect);
        if (cover.isEmpty())
            continue;
        std::erase_if(covers, [&cover](const auto& later) { return cover.contains(later.first); });
        if (covers.size() == kMaxCovers)
            covers.erase(covers.begin());
        covers.emplace_back(cover, i);
    }
    return coveredBy;
}

// The display after the first complete effects, from the nearest kept copy.
const FrameRenderer::Checkpoint& FrameRenderer::Advance(std::size_t complete)
{
    if (m_latest.applied == complete)
        return m_latest;
    if (m_latest.applied > complete) {
        m_latest = {0, m_blank};
        for (const Checkpoint& checkpoint : m_checkpoints) {
            if (checkpoint.applied <= complete)
                m_latest = checkpoint;
        }
    }
    const std::size_t from = m_latest.applied;
    const std::vector<std::size_t> coveredBy = FindCovered(from, complete);
    // A copy is kept only once every effect left out is painted over.
    std::size_t pending = 0;
    bool due = false;
    for (; m_latest.applied < complete; ++m_latest.applied) {
        const RealPixEffect& effect = m_timeline.effects[m_latest.applied];
        const std::size_t cover = coveredBy[m_latest.applied - from];
        if (cover != kNotCovered) {
            m_painter.ApplyUnseen(effect, m_latest.state);
            pending = std::max(pending, cover);
        } else if (effect.start <= m_timeline.head.duration) {
            m_painter.Apply(effect, 1.0, effect.duration, m_latest.state);
        }
        due = due || (m_latest.applied + 1) % kCheckpointEvery == 0;
        if (due && m_latest.applied >= pending) {
            AddCheckpoint({m_latest.applied + 1, m_latest.state});
            due = false;
        }
    }
    return m_latest;
}

// One past the run of completed effects from first that each paint only
// opaque pixels (a view change ends it: it draws from the view).
std::size_t FrameRenderer::FindRunEnd(std::size_t first, int ms)
{
    std::size_t end = first;
    for (const EffectLayer& layer : m_layers) {
        if (layer.GetFirst() == first && layer.GetCompleteFrom() <= ms)
            end = layer.GetEnd(); // all of these are complete and opaque still
    }
    while (
        end < m_timeline.effects.size() && IsComplete(m_timeline.effects[end], ms) &&
        (m_timeline.effects[end].start > m_timeline.head.duration || m_painter.PaintsOpaque(m_timeline.effects[end])))
        ++end;
    return end;
}

// The layer of the effects first .. end-1, all complete at ms.
EffectLayer& FrameRenderer::GetLayer(std::size_t first, std::size_t end, int ms)
{
    auto found = std::find_if(m_layers.begin(), m_layers.end(),
                              [first](const EffectLayer& layer) { return layer.GetFirst() == first; });
    if (found != m_layers.end() && (found->GetEnd() > end || found->GetCompleteFrom() > ms)) {
        m_layers.erase(found); // it holds effects not complete at ms
        found = m_layers.end();
    }
    if (found == m_layers.end()) {
        m_layers.emplace_front(first, GetSize());
        if (m_layers.size() > m_maxLayers)
            m_layers.pop_back();
    } else {
        m_layers.splice(m_layers.begin(), m_layers, found);
    }
    m_layers.front().Extend(end, m_timeline.effects, m_timeline.head.duration, m_painter);
    return m_layers.front();
}

QImage FrameRenderer::Render(int ms)
{
    ms = std::clamp(ms, 0, m_timeline.head.duration);
    const std::size_t complete = CountComplete(ms);
    DisplayState state = Advance(complete).state;
    for (std::size_t i = complete; i < m_timeline.effects.size();) {
        const RealPixEffect& effect = m_timeline.effects[i];
        const std::size_t end = IsComplete(effect, ms) ? FindRunEnd(i, ms) : i;
        if (end - i >= kLayerRun) {
            GetLayer(i, end, ms).LayOver(state, m_timeline.effects, m_timeline.head.duration, m_painter);
            i = end;
            continue;
        }
        if (effect.start <= ms) // begun (an effect starting past the clip's end never does)
            m_painter.Apply(effect, Progress(effect, ms), ms - effect.start, state);
        ++i;
    }
    return state.image;
}

QString FrameRenderer::DescribeProblemsAt(int ms) const
{
    QStringList lines;
    for (const PictureProblem& problem : m_pictures.GetProblems()) {
        const bool drawn =
            std::any_of(m_timeline.effects.begin(), m_timeline.effects.end(), [&](const RealPixEffect& effect) {
                return effect.target == problem.handle && effect.start <= ms;
            });
        if (drawn)
            lines << problem.message;
    }
    return lines.join(QLatin1Char('\n'));
}
