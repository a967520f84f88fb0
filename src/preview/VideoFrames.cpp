/*
 * Fits a clip's display into a frame of fixed size and renders it there for any given time. The
 * constructor settles the frame, sets the renderer to the fitted size and works out the centred
 * place once; each render then reuses them.
 */
#include "preview/VideoFrames.h"

#include "preview/DisplayScale.h"
#include "preview/PreviewClip.h"

#include <QPainter>

#include <charconv>
#include <string_view>

namespace {

QSize DisplayOf(const PreviewClip& clip)
{
    return QSize(clip.GetTimeline().head.width, clip.GetTimeline().head.height);
}

QSize FrameFor(const PreviewClip& clip, QSize frame)
{
    return frame.isEmpty() ? VideoFrames::DefaultSize(DisplayOf(clip)) : frame;
}

} // namespace

// m_frame is declared before m_renderer and so is set first, which the renderer's options rely on.
VideoFrames::VideoFrames(const PreviewClip& clip, QSize frame, const RenderOptions& options)
    : m_frame(FrameFor(clip, frame)), m_renderer(clip, DrawnWithin(clip, m_frame, options))
{
    // A 1440 x 1080 drawing in a 1920 x 1080 frame starts at x 240, y 0.
    m_place = QRect(QPoint((m_frame.width() - m_renderer.GetSize().width()) / 2,
                           (m_frame.height() - m_renderer.GetSize().height()) / 2),
                    m_renderer.GetSize());
}

RenderOptions VideoFrames::DrawnWithin(const PreviewClip& clip, QSize frame, RenderOptions options)
{
    options.drawnSize = PlaceWithin(DisplayOf(clip), frame).size();
    return options;
}

QSize VideoFrames::DefaultSize(QSize display)
{
    return FitWithin(display, kDefaultBox);
}

bool VideoFrames::ParseSize(const std::string& text, QSize& size)
{
    const auto side = [](std::string_view part, int& value) {
        while (!part.empty() && part.front() == ' ')
            part.remove_prefix(1);
        while (!part.empty() && part.back() == ' ')
            part.remove_suffix(1);
        const auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), value);
        // The number must fill its whole part, so "480px", a second "x" or an empty side fails.
        return error == std::errc() && end == part.data() + part.size() && value >= 2 && value <= kMaxSide;
    };
    const std::size_t x = text.find_first_of("xX");
    int width = 0;
    int height = 0;
    if (x == std::string::npos || !side(std::string_view(text).substr(0, x), width) ||
        !side(std::string_view(text).substr(x + 1), height))
        return false;
    // Reached only when both sides are valid; on failure the caller's size stays untouched.
    size = QSize(width, height);
    return true;
}

QImage VideoFrames::Render(int ms)
{
    QImage display = m_renderer.Render(ms);
    if (display.size() == m_frame)
        return display;
    QImage frame(m_frame, QImage::Format_ARGB32_Premultiplied);
    // A new QImage starts with undefined pixels, so the bars around the display need this fill.
    frame.fill(Qt::black);
    QPainter painter(&frame);
    painter.drawImage(m_place.topLeft(), display);
    return frame;
}
