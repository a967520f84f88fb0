#include "publish/PictureTransfer.h"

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

int PictureTransfer::Run(RemotePublishData& data, const ExistsFunction& exists, const SendFunction& send)
{
    if (data.locationChanged) {
        // Another server or folder: what was sent before is not there.
        for (TimeValue& time : data.times)
            time = DefaultStamp();
        data.locationChanged = false;
    }
    int failed = 0;
    for (std::size_t i = 0; i < data.pictures.size() && i < data.times.size(); ++i) {
        const std::string& path = data.pictures[i];
        const std::string name = GetPictureName(path);
        TimeValue fileTime = 0;
        if (path.empty() || !GetFileTime(path, fileTime))
            continue;
        const TimeValue stored = GetStoredForm(fileTime);
        // The server is asked only when the stamp alone would skip the
        // picture: a never-sent or changed picture goes whatever it holds.
        const bool needed = IsDefaultStamp(data.times[i]) || data.times[i] != stored || !exists(name);
        if (!needed)
            continue;
        if (send(path, name)) {
            data.times[i] = stored;
            data.timesChanged = true;
        } else {
            ++failed;
        }
    }
    return failed;
}
