/*
 * Draws a frame of the current clip on request and sends it back with its link and problems,
 * tagged with the generation asked for.
 */
#include "preview/ui/FrameWorker.h"

#include "preview/DisplayLink.h"
#include "preview/PreviewClip.h"

void FrameWorker::SetClip(std::shared_ptr<const PreviewClip> clip, int generation)
{
    m_clip = clip;
    m_renderer = std::make_unique<FrameRenderer>(*clip);
    m_generation = generation;
}

void FrameWorker::Render(int ms, int generation)
{
    // Requests for another clip go unanswered.
    if (!m_renderer || generation != m_generation)
        return;
    const QImage frame = m_renderer->Render(ms);
    emit Rendered(frame, ms, QString::fromStdString(FindDisplayLink(m_clip->GetTimeline(), ms)),
                  m_renderer->DescribeProblemsAt(ms), generation);
}
