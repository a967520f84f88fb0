#include "script/PictureRecords.h"
#include "model/RecordKind.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace {

const std::string kPictures = SW_SOURCE_DIR "/examples/pictures/";

} // namespace

// Insert Picture, Edit Record and drops take the kind from the name and the
// first bytes alike; a file that is no picture of its name gets none.
TEST(PictureRecords, KindFromNameAndContent)
{
    TempDir dir;
    const auto jpeg = ReadFileBytes(kPictures + "sunrise.jpg");
    struct Case {
        std::string path;
        int kind;
    };
    const Case cases[] = {
        {kPictures + "sunrise.jpg", RecordKind::JpegPicture},
        {kPictures + "bounce.gif", RecordKind::GifAnimation},
        {kPictures + "title.png", RecordKind::PngPicture},
        {dir.Write("upper.JPEG", jpeg).string(), RecordKind::JpegPicture},
        {dir.Write("jpeg-named.png", jpeg).string(), 0},
        {dir.WriteText("text.jpg", "no picture").string(), 0},
        {dir.File("missing.jpg").string(), 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PictureKindOf(c.path), c.kind) << c.path;
}

// A drop's files become records in the order given, each with the duration
// and no upload stamp yet; files that are no picture are left out.
TEST(PictureRecords, DroppedFilesKeepTheirOrderWithoutOthers)
{
    TempDir dir;
    const std::string text = dir.WriteText("notes.txt", "text").string();
    const std::vector<CRealPixRecord> records =
        MakePictureRecords({kPictures + "title.png", text, kPictures + "hills.jpg"}, 2500);
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].kind, RecordKind::PngPicture);
    EXPECT_EQ(records[0].text, kPictures + "title.png");
    EXPECT_EQ(records[1].kind, RecordKind::JpegPicture);
    for (const CRealPixRecord& record : records) {
        EXPECT_EQ(record.duration, 2500);
        EXPECT_EQ(record.value, 0); // the default stamp's packed form
    }
    EXPECT_TRUE(MakePictureRecords({text}, 2500).empty());
}
