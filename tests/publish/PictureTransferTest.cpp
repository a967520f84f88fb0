#include "publish/PictureTransfer.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <ctime>

namespace fs = std::filesystem;

namespace {

void SetLocalWriteTime(const fs::path& path, int year, int month, int day, int hour, int minute)
{
    std::tm local{};
    local.tm_year = year - 1900;
    local.tm_mon = month - 1;
    local.tm_mday = day;
    local.tm_hour = hour;
    local.tm_min = minute;
    local.tm_isdst = -1;
    const auto system = std::chrono::system_clock::from_time_t(std::mktime(&local));
    fs::last_write_time(path, std::chrono::file_clock::from_sys(system));
}

// An unchanged picture that is on the server is not sent again, whatever
// day its file was written: the stamp it got at the last send must survive
// being packed into the row and unpacked at the next run. Months 8 and above
// lose their high bit, and a day may not exist in the month that is left.
TEST(PictureTransfer, AnUnchangedPictureIsSentOnceWhateverItsDate)
{
    struct Case {
        int month;
        int day;
    };
    const Case cases[] = {{3, 5}, {8, 15}, {8, 31}, {10, 31}, {12, 31}, {2, 29}, {6, 30}};
    TempDir dir;
    const fs::path picture = dir.WriteText("a.jpg", "picture");
    for (const Case& c : cases) {
        SetLocalWriteTime(picture, 2024, c.month, c.day, 14, 37);
        RemotePublishData data;
        data.pictures = {picture.string()};
        data.times = {DefaultStamp()};
        int sent = 0;
        const auto exists = [](const std::string&) { return true; };
        const auto send = [&](const std::string&, const std::string&) { return ++sent > 0; };
        for (int run = 0; run < 3; ++run) {
            EXPECT_EQ(PictureTransfer::Run(data, exists, send), 0);
            // What the rows give back at the next use of the command.
            data.times[0] = UnpackStamp(PackStamp(data.times[0]));
        }
        EXPECT_EQ(sent, 1) << c.month << "-" << c.day;
        EXPECT_NE(PackStamp(data.times[0]), 0u);
    }
}

} // namespace
