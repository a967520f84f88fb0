#pragma once

#include "model/TimeStamp.h"
#include "publish/RemotePublishData.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class CancelFlag;

// The rule both methods use to decide which pictures to send: a picture is
// sent when the server lacks it, when it was never sent, or when its file
// changed since it was last sent. Times are compared in the form in which the
// records keep them.
class PictureTransfer {
public:
    // Whether the server has a picture of this name in the image folder.
    using ExistsFunction = std::function<bool(const std::string& name)>;
    // Sends the picture; true when it arrived.
    using SendFunction = std::function<bool(const std::string& path, const std::string& name)>;

    // A picture the rule sends.
    struct Picture {
        std::size_t index = 0; // in the data's picture list
        std::string path;
        std::string name;
        TimeValue stored = 0; // its file time as the records keep it
        std::uint64_t size = 0;
    };

    // The pictures to send, in list order. An edited location first makes
    // every picture "never sent". The server is asked only about pictures
    // the stamps alone would skip; a set cancel flag ends the questions.
    static std::vector<Picture> Select(RemotePublishData& data, const ExistsFunction& exists,
                                       const CancelFlag* cancel = nullptr);
    // A picture that arrived: its time is the file's, and the times changed.
    static void MarkSent(RemotePublishData& data, const Picture& picture);
    // Select, then each picture in turn until the cancel flag is set;
    // returns how many sends failed.
    static int Run(RemotePublishData& data, const ExistsFunction& exists, const SendFunction& send,
                   const CancelFlag* cancel = nullptr);

    // The file name after the last folder separator; the whole path when it
    // has none or ends with one.
    static std::string GetPictureName(const std::string& path);
    // The file's last-write time; false when there is no such file.
    static bool GetFileTime(const std::string& path, TimeValue& time);
    // The time as the rows keep it: packed and unpacked until that changes
    // it no more.
    static TimeValue GetStoredForm(TimeValue time);
};
