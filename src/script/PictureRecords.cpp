#include "script/PictureRecords.h"

#include "model/RecordKind.h"
#include "pictures/GifFrames.h"
#include "pictures/PictureType.h"

int PictureKindOf(const std::string& path)
{
    if (IsJpegFile(path))
        return RecordKind::JpegPicture;
    // The frame check runs only after the file has proved to be a GIF.
    if (IsGifFile(path))
        return IsGifAnimation(path) ? RecordKind::GifAnimation : RecordKind::GifPicture;
    if (IsPngFile(path))
        return RecordKind::PngPicture;
    return 0;
}

Result CheckPublishedPicture(const std::string& path)
{
    if (IsJpegFile(path) || IsGifFile(path) || IsPngFile(path))
        return Result::Ok();
    return Result::Failure(path + " is not a JPEG, GIF or PNG picture");
}

CRealPixRecord MakePictureRecord(int kind, int duration, const std::string& path)
{
    CRealPixRecord record;
    record.kind = kind;
    record.duration = duration;
    record.text = path;
    record.value = 0; // the packed form of the default stamp
    return record;
}

std::vector<CRealPixRecord> MakePictureRecords(const std::vector<std::string>& paths, int duration)
{
    std::vector<CRealPixRecord> records;
    for (const std::string& path : paths) {
        if (const int kind = PictureKindOf(path); kind != 0)
            records.push_back(MakePictureRecord(kind, duration, path));
    }
    return records;
}
