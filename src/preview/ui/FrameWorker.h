#pragma once

#include "preview/FrameRenderer.h"

#include <QImage>
#include <QObject>

#include <memory>

class PreviewClip;

// Renders frames away from the window's thread, so a large picture being
// decoded never stops the window. Lives on a thread of its own; requests
// and results travel as queued signals.
class FrameWorker : public QObject {
    Q_OBJECT
public:
    FrameWorker() = default;

public slots:
    // A new clip replaces the one before; generation tags its frames.
    void SetClip(std::shared_ptr<const PreviewClip> clip, int generation);
    void Render(int ms, int generation);

signals:
    // link: the page the display leads to at ms, "" for none; problems: why
    // pictures in the frame could not be shown, one a line, "" for none.
    void Rendered(const QImage& frame, int ms, const QString& link, const QString& problems, int generation);

private:
    std::shared_ptr<const PreviewClip> m_clip;
    std::unique_ptr<FrameRenderer> m_renderer;
    int m_generation = 0;
};
