#pragma once

#include <QImage>
#include <QString>

#include <string>

// ffmpeg from the PATH, fed the frames of a video as raw pixels on its
// standard input. The output's format comes from its extension: .mp4
// (H.264), .webm (VP8) or .gif.
class VideoPipe {
public:
    VideoPipe() = default;
    ~VideoPipe();
    VideoPipe(const VideoPipe&) = delete;
    VideoPipe& operator=(const VideoPipe&) = delete;

    // "mp4", "webm" or "gif" for a path ending so; "" otherwise.
    static std::string GetVideoFormat(const std::string& path);

    // False, with error set, when ffmpeg is not on the PATH or cannot start.
    bool Start(const std::string& output, int width, int height, int fps, std::string& error);
    // One frame of the size given to Start.
    bool Write(const QImage& frame, std::string& error);
    // Waits for ffmpeg; false, with error set, unless it wrote the video.
    bool Finish(std::string& error);

private:
    int m_input = -1;
    int m_process = -1;
};
