#include "cli/CliVerbs.h"

#include "base/Format.h"
#include "base/SaveFile.h"
#include "base/ui/AsyncTask.h"
#include "base/ui/CoreText.h"
#include "cli/ClipWarnings.h"
#include "cli/InterruptFlag.h"
#include "preview/DisplayScale.h"
#include "preview/FrameRenderer.h"
#include "preview/PreviewClip.h"
#include "preview/VideoFrames.h"
#include "preview/VideoPipe.h"
#include "preview/reader/RealPixTime.h"

#include <QFileInfo>
#include <QImageWriter>
#include <QSaveFile>

#include <algorithm>
#include <iostream>
#include <unistd.h>

namespace {

// Over a day at 10 frames a second; more is a mistake in the script or --fps.
constexpr qint64 kMaxVideoFrames = 1'000'000;

// Whole milliseconds ("2500"), or the clock form ("2.5", "1:30").
bool ParseTimeOption(const std::string& text, int& ms)
{
    const bool clock = text.find_first_of(".:") != std::string::npos;
    const auto value = clock ? ParseClockTime(text) : ParseMilliseconds(text);
    if (value)
        ms = *value;
    return value.has_value();
}

// On Qt's scale of 0 to 100, zlib's fastest level that still compresses:
// a 640 x 480 frame takes half the time of the default, in a file a few
// per cent larger.
constexpr int kFastPngCompression = 20;

// The frame goes to a temporary file that replaces path only once written whole.
Result SaveFrame(const QImage& frame, const std::string& path)
{
    QSaveFile file(FromCoreText(path));
    const QByteArray suffix = QFileInfo(file.fileName()).suffix().toLower().toLatin1();
    const QByteArray format = suffix.isEmpty() ? QByteArray("png") : suffix;
    QImageWriter writer(&file, format);
    if (format == "png")
        writer.setCompression(kFastPngCompression);
    // The display is opaque: a picture without an alpha channel is smaller and quicker to write.
    const QImage opaque = frame.convertToFormat(QImage::Format_RGB32);
    if (!file.open(QIODevice::WriteOnly) || !writer.write(opaque) || !file.commit())
        return Result::Failure(
            "cannot write '" + path + "': " +
            ToCoreText(writer.error() != QImageWriter::UnknownError ? writer.errorString() : file.errorString()));
    return Result::Ok();
}

bool ShowsProgress(const CliContext& context)
{
    return &context.err == &std::cerr && isatty(STDERR_FILENO) == 1;
}

int RenderVideo(VideoFrames& renderer, const std::string& output, int fps, CliContext& context)
{
    // Frames at 0, 1/fps, ... up to the last instant before the clip's end
    // (one frame for a clip of no duration).
    const qint64 frames = std::max<qint64>(1, (qint64(renderer.GetDuration()) * fps + 999) / 1000);
    if (frames > kMaxVideoFrames)
        return CliFail(context, "the video would have " + std::to_string(frames) + " frames, more than the " +
                                    std::to_string(kMaxVideoFrames) + " allowed; give a lower --fps");
    const InterruptFlag interrupted;
    VideoPipe video;
    const QSize size = renderer.GetFrameSize();
    if (Result started = video.Start(output, size.width(), size.height(), fps); !started)
        return CliFail(context, started.GetMessage());
    const bool progress = ShowsProgress(context);
    Result written = Result::Ok();
    for (qint64 i = 0; i < frames && !interrupted.IsRaised(); ++i) {
        written = video.Write(renderer.Render(int(qint64(i) * 1000 / fps)));
        if (!written)
            break;
        if (progress)
            context.err << '\r' << (i + 1) << " of " << frames << " frames" << std::flush;
    }
    if (progress)
        context.err << '\n';
    if (interrupted.IsRaised()) {
        video.Abort();
        return CliFail(context, "interrupted; '" + output + "' was left as it was");
    }
    Result finished = video.Finish();
    if (!written)
        return CliFail(context, written.GetMessage());
    if (!finished)
        return CliFail(context, finished.GetMessage());
    return kExitSuccess;
}

// A display too large for the memory a frame may take is drawn smaller: say so.
void NoteDrawnSize(const FrameRenderer& renderer, const PreviewClip& clip, const std::string& path, CliContext& context)
{
    const QSize display = renderer.GetDisplaySize();
    const QSize drawn = renderer.GetSize();
    if (drawn == display)
        return;
    PrintClipWarnings(context.err, path,
                      {{clip.GetTimeline().head.line,
                        Format("the display of %d x %d is drawn at %d x %d, its shape kept, within the %lld pixels "
                               "a frame may hold",
                               display.width(), display.height(), drawn.width(), drawn.height(),
                               static_cast<long long>(kMaxDrawnPixels))}});
}

int SaveStill(FrameRenderer& renderer, int at, const std::string& output, CliContext& context)
{
    if (Result saved = SaveFrame(renderer.Render(at), output); !saved)
        return CliFail(context, saved.GetMessage());
    return kExitSuccess;
}

} // namespace

// Draws a script (or the script a document would publish) at one instant
// into a picture, or every frame into a video through ffmpeg.
int RunRenderVerb(const CliOptions& options, CliContext& context)
{
    if (options.GetPositional().size() != 1)
        return CliUsage(context, "render", "expected one script or document");
    const bool still = options.Has("--at") || options.Has("-o");
    if (still == options.Has("--video"))
        return CliUsage(context, "render", "give either --at TIME and -o FRAME.png, or --video OUT");
    int at = 0;
    if (still && (!options.Has("--at") || !options.Has("-o")))
        return CliUsage(context, "render", "--at and -o go together");
    if (still && !ParseTimeOption(options.Get("--at"), at))
        return CliUsage(context, "render",
                        "--at takes milliseconds or a clock time, not '" + options.Get("--at") + "'");
    int fps = 10;
    if (Result given = options.GetInt("--fps", 1, 60, fps); !given)
        return CliUsage(context, "render", given.GetMessage());
    const std::string video = options.Get("--video");
    if (!still && VideoPipe::GetVideoFormat(video).empty())
        return CliUsage(context, "render", "--video writes .mp4, .webm or .gif, not '" + video + "'");
    QSize frameSize;
    if (options.Has("--size") && (still || !VideoFrames::ParseSize(options.Get("--size"), frameSize)))
        return CliUsage(context, "render",
                        still ? "--size is the video's frame size; a picture has the display's"
                              : "--size takes WIDTHxHEIGHT, each from 2 to " + std::to_string(VideoFrames::kMaxSide) +
                                    ", not '" + options.Get("--size") + "'");
    if (Result usable = CheckSaveTarget(still ? options.Get("-o") : video); !usable)
        return CliFail(context, usable.GetMessage());

    PreviewClip clip;
    if (Result opened = clip.Open(FromCoreText(options.GetPositional().front())); !opened)
        return CliFail(context, opened.GetMessage());
    const std::string& path = options.GetPositional().front();
    PrintClipWarnings(context.err, path, clip.GetWarnings());
    // Without a head there is nothing of the script to show, only a black display.
    if (!clip.GetTimeline().headRead)
        return CliFail(context, "'" + path + "' has no readable <head>; nothing was rendered");
    RenderOptions renderOptions;
    renderOptions.wipeFromNamedSide = options.Has("--wipe-from-named-side");
    // Every picture is decoded and drawn on a thread of Qt's pool.
    int code = kExitFailure;
    const Result ran = RunImageWork([&] {
        if (still) {
            FrameRenderer renderer(clip, renderOptions);
            NoteDrawnSize(renderer, clip, path, context);
            code = SaveStill(renderer, at, options.Get("-o"), context);
            PrintClipWarnings(context.err, path, GetRenderWarnings(clip, renderer));
            return;
        }
        VideoFrames frames(clip, frameSize, renderOptions);
        code = RenderVideo(frames, video, fps, context);
        PrintClipWarnings(context.err, path, GetRenderWarnings(clip, frames.Renderer()));
    });
    return ran ? code : CliFail(context, ran.GetMessage());
}
