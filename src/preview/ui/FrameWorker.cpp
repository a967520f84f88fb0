#include "preview/ui/FrameWorker.h"

#include "preview/PreviewClip.h"

void FrameWorker::SetClip(std::shared_ptr<const PreviewClip> clip, int generation)
{
    m_renderer = std::make_unique<FrameRenderer>(*clip);
    m_generation = generation;
}

void FrameWorker::Render(int ms, int generation)
{
    if (!m_renderer || generation != m_generation)
        return;
    emit Rendered(m_renderer->Render(ms), ms, generation);
}
