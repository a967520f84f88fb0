/*
 * Decodes a picture file into frames no larger than the display needs and picks the frame for a
 * moment of its animation. A still picture gets its target size before decoding; an animation is
 * read frame by frame, each shrunk afterwards, until the frames end or the byte limit is passed.
 * Frames and delays grow in step, so one index serves both. GetFrameAt needs at least one frame,
 * so it must not be called on a missing picture.
 */
#include "preview/PreviewPicture.h"

#include "base/ui/CoreText.h"
#include "pictures/PictureOrientation.h"
#include "preview/UprightPicture.h"

#include <QImageReader>

#include <algorithm>
#include <cmath>

namespace {

// Browsers show GIF frames without a delay, or with less than 20 ms, for 100 ms.
int FrameDelay(int delay)
{
    return delay < 20 ? 100 : delay;
}

// The larger ratio wins, so both sides still cover the display: 4000 x 2000 for 640 x 480 gives
// max(0.16, 0.24) = 0.24, that is 960 x 480. An unknown size gives 1.0, no shrinking.
double CoverScale(const QSize& original, const QSize& display)
{
    if (original.isEmpty())
        return 1.0;
    const double scale =
        std::max(double(display.width()) / original.width(), double(display.height()) / original.height());
    return std::min(1.0, scale);
}

} // namespace

qint64 PreviewPicture::GetBytes() const
{
    qint64 bytes = 0;
    for (const QImage& frame : frames)
        bytes += frame.sizeInBytes();
    return bytes;
}

const QImage& PreviewPicture::GetFrameAt(int elapsed) const
{
    qint64 total = 0;
    for (int delay : delays)
        total += delay;
    if (frames.size() < 2 || total <= 0)
        return frames.front();
    // With delays of 100 and 50, elapsed 270 wraps to 120; less the first 100 that leaves 20,
    // inside the second frame.
    qint64 at = elapsed % total;
    for (std::size_t i = 0; i < frames.size(); ++i) {
        if (at < delays[i])
            return frames[i];
        at -= delays[i];
    }
    return frames.back();
}

PreviewPicture DecodePreviewPicture(const QString& path, const QSize& display, qint64 maxBytes, QString* problem)
{
    PreviewPicture picture;
    QImageReader reader(path);
    // A photo is kept upright, at its upright size.
    reader.setAutoTransform(false);
    const int orientation = GetPictureOrientation(ToCoreText(path));
    picture.originalSize = UprightSize(reader.size(), orientation);
    picture.scale = CoverScale(picture.originalSize, display);
    // A count of 0 means the format cannot tell, so it is read as an animation.
    const bool animated = reader.supportsAnimation() && reader.imageCount() != 1;
    QSize kept;
    if (picture.scale < 1.0 && !animated) {
        kept = QSize(std::max(1, int(std::lround(picture.originalSize.width() * picture.scale))),
                     std::max(1, int(std::lround(picture.originalSize.height() * picture.scale))));
    }
    QString failure;
    qint64 bytes = 0;
    for (;;) {
        // A still picture is shrunk while it is decoded, far faster (and
        // smaller) than a scale afterwards.
        QImage frame = animated ? reader.read() : ReadUprightPicture(reader, orientation, kept, &failure);
        // This is also how an animation ends; it counts as a failure only when no frame was kept.
        if (frame.isNull())
            break;
        // Asked before the conversion below, which gives every frame an alpha channel. One frame
        // with alpha makes the whole picture not opaque.
        const bool opaque = !frame.hasAlphaChannel() && (picture.frames.empty() || picture.opaque);
        if (animated && picture.scale < 1.0)
            frame = frame.scaled(frame.size() * picture.scale, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        frame.convertTo(QImage::Format_ARGB32_Premultiplied);
        bytes += frame.sizeInBytes();
        if (!picture.frames.empty() && bytes > maxBytes)
            break; // the animation plays the frames it has
        picture.frames.push_back(frame);
        picture.opaque = opaque;
        picture.delays.push_back(FrameDelay(reader.nextImageDelay()));
        if (!animated)
            break;
    }
    if (picture.frames.empty()) {
        if (problem)
            *problem = QStringLiteral("cannot read picture %1: %2")
                           .arg(path, failure.isEmpty() ? reader.errorString() : failure);
        return picture;
    }
    if (picture.originalSize.isEmpty())
        picture.originalSize = picture.frames.front().size();
    // Taken from the real width, since rounding shifts it: 999 x 960 for a 100 x 480 display is
    // requested at 500 x 480, giving 500 / 999 and not 0.5.
    picture.scale = double(picture.frames.front().width()) / picture.originalSize.width();
    return picture;
}
