#include "publish/PictureTransfer.h"

#include "base/CancelFlag.h"

#include <chrono>
#include <filesystem>

std::string PictureTransfer::GetPictureName(const std::string& path)
{
#ifdef _WIN32
    const auto separator = path.find_last_of("\\/");
#else
    const auto separator = path.rfind('/');
#endif
    if (separator == std::string::npos || separator + 1 == path.size())
        return path;
    return path.substr(separator + 1);
}

bool PictureTransfer::GetFileTime(const std::string& path, TimeValue& time)
{
    std::error_code error;
    const auto written = std::filesystem::last_write_time(path, error);
    if (error)
        return false;
    const auto system = std::chrono::file_clock::to_sys(written);
    time = std::chrono::duration_cast<std::chrono::seconds>(system.time_since_epoch()).count();
    return true;
}

TimeValue PictureTransfer::GetStoredForm(TimeValue time)
{
    // One round can move the date: an August time keeps month bits 0, which
    // unpack to December 1999 and pack to month bits 4. A stamp taken after
    // one round would never equal the one the rows give back, and the
    // picture would go again on every run. Another round or two settle every
    // date (a day the month lacks moves into the next month); the bound only
    // guards against a clock that never settles.
    TimeValue stored = time;
    for (int round = 0; round < 4; ++round) {
        const TimeValue next = UnpackStamp(PackStamp(stored));
        if (next == stored)
            break;
        stored = next;
    }
    return stored;
}

std::vector<PictureTransfer::Picture> PictureTransfer::Select(RemotePublishData& data, const ExistsFunction& exists,
                                                              const CancelFlag* cancel)
{
    if (data.locationChanged) {
        // Another server or folder: what was sent before is not there.
        for (TimeValue& time : data.times)
            time = DefaultStamp();
        data.locationChanged = false;
    }
    std::vector<Picture> pictures;
    for (std::size_t i = 0; i < data.pictures.size() && i < data.times.size(); ++i) {
        if (cancel != nullptr && cancel->IsRequested())
            break;
        const std::string& path = data.pictures[i];
        TimeValue fileTime = 0;
        if (path.empty() || !GetFileTime(path, fileTime))
            continue;
        Picture picture{i, path, GetPictureName(path), GetStoredForm(fileTime), 0};
        // The server is asked only when the stamp alone would skip the
        // picture: a never-sent or changed picture goes whatever it holds.
        const bool needed = IsDefaultStamp(data.times[i]) || data.times[i] != picture.stored || !exists(picture.name);
        if (!needed)
            continue;
        std::error_code error;
        const auto size = std::filesystem::file_size(path, error);
        picture.size = error ? 0 : static_cast<std::uint64_t>(size);
        pictures.push_back(std::move(picture));
    }
    return pictures;
}

void PictureTransfer::MarkSent(RemotePublishData& data, const Picture& picture)
{
    data.times.at(picture.index) = picture.stored;
    data.timesChanged = true;
}

int PictureTransfer::Run(RemotePublishData& data, const ExistsFunction& exists, const SendFunction& send,
                         const CancelFlag* cancel)
{
    int failed = 0;
    for (const Picture& picture : Select(data, exists, cancel)) {
        if (cancel != nullptr && cancel->IsRequested())
            break;
        if (send(picture.path, picture.name))
            MarkSent(data, picture);
        else
            ++failed;
    }
    return failed;
}
