#include "preview/ui/FrameWorker.h"

#include "preview/PreviewClip.h"

void CFrameWorker::SetClip(std::shared_ptr<const CPreviewClip> clip, int generation)
{
    m_renderer = std::make_unique<CFrameRenderer>(*clip);
    m_generation = generation;
}

void CFrameWorker::Render(int ms, int generation)
{
    if (!m_renderer || generation != m_generation)
        return;
    emit Rendered(m_renderer->Render(ms), ms, generation);
}
