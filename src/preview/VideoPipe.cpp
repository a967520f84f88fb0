#include "preview/VideoPipe.h"

#include "base/ui/CoreText.h"

#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

// True when path ends in extension (".mp4"), in any case, after a name.
bool HasExtension(const std::string& path, const char* extension)
{
    const std::size_t length = std::strlen(extension);
    if (path.size() <= length)
        return false;
    std::string tail = path.substr(path.size() - length);
    for (char& c : tail)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return tail == extension;
}

// The encoder's options for each format. H.264 and VP8 want even sizes.
std::vector<std::string> FormatArguments(const std::string& format)
{
    const std::string even = "pad=ceil(iw/2)*2:ceil(ih/2)*2";
    if (format == "mp4")
        return {"-vf", even, "-c:v", "libx264", "-pix_fmt", "yuv420p", "-f", "mp4"};
    if (format == "webm")
        return {"-vf", even, "-c:v", "libvpx", "-b:v", "2M", "-pix_fmt", "yuv420p", "-f", "webm"};
    // A palette of its own for each frame: ffmpeg holds one frame, not the whole
    // video, and each frame gets the colours it shows.
    return {"-vf", "split[a][b];[a]palettegen=stats_mode=single[p];[b][p]paletteuse=new=1", "-f", "gif"};
}

} // namespace

VideoPipe::~VideoPipe()
{
    Abort();
}

std::string VideoPipe::GetVideoFormat(const std::string& path)
{
    for (const char* extension : {".mp4", ".webm", ".gif"}) {
        if (HasExtension(path, extension))
            return extension + 1;
    }
    return {};
}

Result VideoPipe::Start(const std::string& output, int width, int height, int fps)
{
    const QString program = QStandardPaths::findExecutable(QStringLiteral("ffmpeg"));
    if (program.isEmpty())
        return Result::Failure("ffmpeg was not found on the PATH; install it (Debian package ffmpeg) to write videos");
    // A link named as the output keeps its name: the file it names is replaced.
    const std::string absolute = ToCoreText(QFileInfo(FromCoreText(output)).absoluteFilePath());
    m_file = std::make_unique<SaveFile>(absolute, SaveFile::Links::WriteThrough);
    if (Result opened = m_file->Open(); !opened) {
        m_file.reset();
        return opened;
    }
    // The "file:" prefix keeps a name with a colon or a leading dash a plain
    // file; -y lets ffmpeg write over the temporary file made for it.
    // A device (no temporary file beside it) is written in place.
    const std::string& temporary = m_file->GetTemporaryPath();
    const std::string target = "file:" + (temporary.empty() ? absolute : temporary);
    std::vector<std::string> args = {ToCoreText(program),
                                     "-nostdin",
                                     "-loglevel",
                                     "error",
                                     "-y",
                                     "-f",
                                     "rawvideo",
                                     "-pix_fmt",
                                     "bgra",
                                     "-s",
                                     std::to_string(width) + "x" + std::to_string(height),
                                     "-r",
                                     std::to_string(fps),
                                     "-i",
                                     "pipe:0"};
    for (std::string& arg : FormatArguments(GetVideoFormat(output)))
        args.push_back(std::move(arg));
    args.push_back(target);
    std::vector<char*> argv;
    for (std::string& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);

    int fds[2];
    if (pipe(fds) != 0)
        return Result::Failure(std::string("cannot make a pipe: ") + std::strerror(errno));
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[0], STDIN_FILENO);
    posix_spawn_file_actions_addclose(&actions, fds[1]);
    const QByteArray messages = m_messages ? QFile::encodeName(m_messages->fileName()) : QByteArray();
    if (!messages.isEmpty())
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, messages.constData(), O_WRONLY | O_TRUNC, 0);
    // In a process group of its own ffmpeg misses a Ctrl+C meant for the
    // tool, which then stops it and removes what it wrote.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    posix_spawnattr_setpgroup(&attributes, 0);
    pid_t pid = 0;
    const int status = posix_spawn(&pid, argv[0], &actions, &attributes, argv.data(), environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    close(fds[0]);
    if (status != 0) {
        close(fds[1]);
        m_file.reset();
        return Result::Failure("cannot start ffmpeg: " + std::string(std::strerror(status)));
    }
    // A write to an ffmpeg that has stopped fails instead of ending the tool.
    std::signal(SIGPIPE, SIG_IGN);
    m_input = fds[1];
    m_process = pid;
    return Result::Ok();
}

Result VideoPipe::Write(const QImage& frame)
{
    const QImage pixels = frame.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < pixels.height(); ++y) {
        const char* line = reinterpret_cast<const char*>(pixels.constScanLine(y));
        std::size_t left = std::size_t(pixels.width()) * 4;
        while (left > 0) {
            const ssize_t written = ::write(m_input, line, left);
            if (written < 0 && errno == EINTR)
                continue;
            if (written <= 0) {
                // ffmpeg ends early only on a failure, which says more.
                Result waited = Wait();
                return waited ? Result::Failure("ffmpeg stopped taking frames") : waited;
            }
            line += written;
            left -= std::size_t(written);
        }
    }
    return Result::Ok();
}

Result VideoPipe::Wait()
{
    if (m_input >= 0)
        close(m_input);
    m_input = -1;
    if (m_process <= 0)
        return Result::Failure("ffmpeg is not running");
    int status = 0;
    while (waitpid(m_process, &status, 0) < 0 && errno == EINTR) {
    }
    m_process = -1;
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0)
        return Result::Ok();
    const std::string messages = ReadMessages();
    return Result::Failure(messages.empty() ? "ffmpeg could not write the video (its messages are above)"
                                            : "ffmpeg could not write the video:\n" + messages);
}

void VideoPipe::KeepMessages()
{
    m_messages = std::make_unique<QTemporaryFile>();
    if (!m_messages->open())
        m_messages.reset();
}

std::string VideoPipe::ReadMessages() const
{
    if (!m_messages)
        return {};
    // A few lines say what went wrong; ffmpeg repeats itself after that.
    constexpr qint64 kMostBytes = 2000;
    QFile file(m_messages->fileName());
    if (!file.open(QIODevice::ReadOnly))
        return {};
    if (file.size() > kMostBytes)
        file.seek(file.size() - kMostBytes);
    return file.read(kMostBytes).trimmed().toStdString(); // the log's bytes as they stand
}

Result VideoPipe::Finish()
{
    Result written = Wait();
    std::unique_ptr<SaveFile> file = std::move(m_file);
    if (!written)
        return written;
    if (!file)
        return Result::Failure("the video has no output file");
    return file->Commit();
}

void VideoPipe::Abort()
{
    if (m_process > 0)
        kill(m_process, SIGKILL);
    Wait();
    m_file.reset();
}
