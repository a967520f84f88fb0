#pragma once

#include <QImage>
#include <QSize>

#include <vector>

// A picture as the player keeps it: decoded once, shrunk to what the display
// can show, with every frame of an animated GIF and the frames' delays.
struct PreviewPicture {
    std::vector<QImage> frames; // empty: the picture is missing or unreadable
    std::vector<int> delays;    // milliseconds, one per frame
    QSize originalSize;         // the file's own size; source rectangles count in it
    double scale = 1.0;         // kept size / original size
    bool opaque = false;        // no frame has an alpha channel

    bool IsMissing() const { return frames.empty(); }
    qint64 GetBytes() const;
    // The frame showing elapsed milliseconds into the animation (looping).
    const QImage& GetFrameAt(int elapsed) const;
};

// Decodes the file at path, shrunk so that it still covers display (never
// enlarged). Frames of an animation are kept while they take no more than
// maxBytes together (the first one always). An unreadable file gives a
// missing picture and sets problem.
PreviewPicture DecodePreviewPicture(const QString& path, const QSize& display, qint64 maxBytes, QString* problem);
