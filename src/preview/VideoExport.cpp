/*
 * Renders a clip at evenly spaced times and feeds the pictures in order to the encoder's pipe. The
 * frame count is checked before the pipe starts, so an overlong clip starts no process and makes
 * no temporary file. Once started, the pipe is either finished, which puts the video in place, or
 * aborted.
 */
#include "preview/VideoExport.h"

#include "preview/PreviewClip.h"
#include "preview/VideoFrames.h"
#include "preview/VideoPipe.h"

#include <algorithm>

qint64 CountVideoFrames(int durationMs, int fps)
{
    // Rounds up: at 10 fps, 1000 ms gives 10 frames and 1001 ms gives 11, the last at 1000 ms.
    return std::max<qint64>(1, (qint64(std::max(durationMs, 0)) * fps + 999) / 1000);
}

VideoExportResult ExportVideo(const PreviewClip& clip, const std::string& output, int fps, QSize size,
                              const CancelFlag& cancel, const std::function<void(qint64 done, qint64 total)>& progress,
                              std::string& error)
{
    VideoFrames renderer(clip, size);
    const qint64 frames = CountVideoFrames(renderer.GetDuration(), fps);
    if (frames > kMaxVideoFrames) {
        error = "the video would have " + std::to_string(frames) + " frames, more than the " +
                std::to_string(kMaxVideoFrames) + " allowed";
        return VideoExportResult::Failed;
    }
    VideoPipe video;
    video.KeepMessages();
    const QSize frame = renderer.GetFrameSize();
    if (Result started = video.Start(output, frame.width(), frame.height(), fps); !started) {
        error = started.GetMessage();
        return VideoExportResult::Failed;
    }
    for (qint64 i = 0; i < frames; ++i) {
        if (cancel.IsRequested()) {
            video.Abort();
            return VideoExportResult::Cancelled;
        }
        // Each time is computed from the index, so rounding does not add up: 0, 33, 66, 100 ms at
        // 30 fps.
        if (Result written = video.Write(renderer.Render(int(i * 1000 / fps))); !written) {
            error = written.GetMessage();
            video.Abort();
            return VideoExportResult::Failed;
        }
        progress(i + 1, frames);
    }
    if (Result finished = video.Finish(); !finished) {
        error = finished.GetMessage();
        return VideoExportResult::Failed;
    }
    return VideoExportResult::Written;
}
