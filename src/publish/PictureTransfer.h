#pragma once

#include "model/TimeStamp.h"
#include "publish/RemotePublishData.h"

#include <functional>
#include <string>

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

    // Runs the rule over every picture; returns how many sends failed.
    static int Run(RemotePublishData& data, const ExistsFunction& exists, const SendFunction& send);

    // The file name after the last folder separator; the whole path when it
    // has none or ends with one.
    static std::string GetPictureName(const std::string& path);
    // The file's last-write time; false when there is no such file.
    static bool GetFileTime(const std::string& path, TimeValue& time);
    // The time as the rows keep it: packed and unpacked until that changes
    // it no more.
    static TimeValue GetStoredForm(TimeValue time);
};
