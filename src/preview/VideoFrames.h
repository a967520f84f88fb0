#pragma once

#include "preview/FrameRenderer.h"

#include <QImage>
#include <QRect>
#include <QSize>

#include <string>

class PreviewClip;

// The frames of a clip's video: the display drawn at the largest size of
// its shape within the frame, centred on black where the frame's shape
// differs. Unless a frame size is given, the frame is the display's own
// size, shrunk (its shape kept) to fit within 1920 x 1080.
class VideoFrames {
public:
    static constexpr int kMaxSide = 4096;
    static constexpr QSize kDefaultBox{1920, 1080};

    // frame empty: DefaultSize of the clip's display.
    VideoFrames(const PreviewClip& clip, QSize frame, const RenderOptions& options = {});

    static QSize DefaultSize(QSize display);
    // "WxH" (or "W x H"), each side from 2 to kMaxSide; false otherwise.
    static bool ParseSize(const std::string& text, QSize& size);

    QSize GetFrameSize() const { return m_frame; }
    int GetDuration() const { return m_renderer.GetDuration(); }
    QImage Render(int ms);
    const FrameRenderer& Renderer() const { return m_renderer; }

private:
    static RenderOptions DrawnWithin(const PreviewClip& clip, QSize frame, RenderOptions options);

    QSize m_frame;
    FrameRenderer m_renderer;
    QRect m_place; // the display within the frame
};
