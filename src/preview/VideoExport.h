#pragma once

#include "base/CancelFlag.h"

#include <QSize>
#include <QtGlobal>

#include <functional>
#include <string>

class PreviewClip;

// How a video export ended.
enum class VideoExportResult { Written, Cancelled, Failed };

// Over a day at 10 frames a second; more is a mistake in the script or the rate.
constexpr qint64 kMaxVideoFrames = 1'000'000;

// Frames at 0, 1/fps, ... up to the last instant before the clip's end (one
// frame for a clip of no duration).
qint64 CountVideoFrames(int durationMs, int fps);

// Every frame of clip, fps a second and size pixels (empty: the default of
// VideoFrames), through ffmpeg into output (its format from its extension,
// see VideoPipe). progress(done, total) follows each
// frame. Only a Written video replaces output: on Cancel (cancel requested
// between frames) and on a failure (error set) output stays as it was. Runs
// on a thread of Qt's global pool (see RunImageWork in base/ui/AsyncTask.h), never the window's.
VideoExportResult ExportVideo(const PreviewClip& clip, const std::string& output, int fps, QSize size,
                              const CancelFlag& cancel, const std::function<void(qint64 done, qint64 total)>& progress,
                              std::string& error);
