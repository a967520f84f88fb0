#pragma once

#include "base/Result.h"
#include "base/SaveFile.h"

#include <QImage>
#include <QString>
#include <QTemporaryFile>

#include <memory>
#include <string>

// ffmpeg from the PATH, fed the frames of a video as raw pixels on its
// standard input. The output's format comes from its extension: .mp4
// (H.264), .webm (VP8) or .gif. ffmpeg writes a temporary file beside the
// output, which replaces it only once the whole video is written; an output
// that is a link keeps it, and the file it names is replaced.
class VideoPipe {
public:
    VideoPipe() = default;
    ~VideoPipe();
    VideoPipe(const VideoPipe&) = delete;
    VideoPipe& operator=(const VideoPipe&) = delete;

    // "mp4", "webm" or "gif" for a path ending so; "" otherwise.
    static std::string GetVideoFormat(const std::string& path);

    // Before Start: ffmpeg's messages go to a temporary file instead of our
    // standard error, and a failure's error ends with them (for a window,
    // where nobody reads standard error).
    void KeepMessages();

    // Fails when ffmpeg is not on the PATH or cannot start.
    Result Start(const std::string& output, int width, int height, int fps);
    // One frame of the size given to Start.
    Result Write(const QImage& frame);
    // Waits for ffmpeg; fails unless it wrote the video. Only then does the
    // video replace the output.
    Result Finish();
    // Stops ffmpeg and drops what it wrote; the output stays as it was.
    void Abort();

private:
    Result Wait();
    // The last of ffmpeg's kept messages, "" when none were kept.
    std::string ReadMessages() const;

    std::unique_ptr<SaveFile> m_file;
    int m_input = -1;
    int m_process = -1;
    std::unique_ptr<QTemporaryFile> m_messages;
};
