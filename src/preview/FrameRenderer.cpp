#include "preview/FrameRenderer.h"

#include "preview/PreviewClip.h"

#include <algorithm>

namespace {

// The display is kept after every so many completed effects, up to a
// bounded number of copies, so scrubbing back redraws a short run.
// The copies take at most about 32 MB (24 of 640 x 480), and never fewer than two.
constexpr std::size_t kCheckpointEvery = 16;
constexpr qint64 kCheckpointBytes = 32 * 1024 * 1024;
constexpr std::size_t kMaxCheckpoints = 24;

double Progress(const RealPixEffect& effect, int ms)
{
    if (effect.duration <= 0 || ms >= qint64(effect.start) + effect.duration)
        return 1.0;
    return double(ms - effect.start) / effect.duration;
}

} // namespace

FrameRenderer::FrameRenderer(const PreviewClip& clip, const RenderOptions& options)
    : m_timeline(clip.GetTimeline()),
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
    for (; m_latest.applied < complete; ++m_latest.applied) {
        const RealPixEffect& effect = m_timeline.effects[m_latest.applied];
        if (effect.start <= m_timeline.head.duration)
            m_painter.Apply(effect, 1.0, effect.duration, m_latest.state);
        if ((m_latest.applied + 1) % kCheckpointEvery == 0)
            AddCheckpoint({m_latest.applied + 1, m_latest.state});
    }
    return m_latest;
}

QImage FrameRenderer::Render(int ms)
{
    ms = std::clamp(ms, 0, m_timeline.head.duration);
    const std::size_t complete = CountComplete(ms);
    DisplayState state = Advance(complete).state;
    for (std::size_t i = complete; i < m_timeline.effects.size(); ++i) {
        const RealPixEffect& effect = m_timeline.effects[i];
        if (effect.start > ms) // not begun (nor will it, past the clip's end)
            continue;
        m_painter.Apply(effect, Progress(effect, ms), ms - effect.start, state);
    }
    return state.image;
}
