#include "model/RecordLimits.h"

#include "model/Archive.h"
#include "model/RecordArray.h"
#include "model/RecordKind.h"
#include "model/RecordRows.h"

#include <gtest/gtest.h>

namespace {

// The bytes records take in a document's array, as the writer stores them.
std::size_t ArrayBytes(const std::vector<CRealPixRecord>& records)
{
    CArchive ar;
    StoreRecordArray(ar, records);
    return ar.GetStoredData().size();
}

} // namespace

// The size counted for a record is what the writer stores for it, across
// the three lengths of the text's prefix.
TEST(RecordLimits, StoredSizeIsWhatTheWriterStores)
{
    for (const std::size_t length : {0u, 254u, 255u, 65533u, 65534u, 65536u}) {
        const CRealPixRecord record = MakeRecord(RecordKind::FadeIn, 1000, std::string(length, 'x'));
        EXPECT_EQ(ArrayBytes({record, record}) - ArrayBytes({record}), StoredRecordSize(record)) << length;
    }
}

// Records come in only while the presentation's records stay within the
// 16 MB a document holds; a replaced record's bytes are given back.
TEST(RecordLimits, RecordsEnterWhileTheDocumentHasRoom)
{
    const CRealPixRecord longest = MakeRecord(RecordKind::WipeUp, 3000, std::string(kMaxRecordText, 'w'));
    RecordRows rows;
    rows.InsertRecords(0, std::vector<CRealPixRecord>(255, longest));
    const std::size_t used = 255 * StoredRecordSize(longest);
    ASSERT_LT(used, kMaxDocumentSize);
    // A record that fills the document to its last byte, and one a byte longer.
    const std::size_t room = kMaxDocumentSize - used;
    const CRealPixRecord filling = MakeRecord(RecordKind::FadeIn, 1000, std::string(room - 18 - 3, 'f'));
    ASSERT_EQ(StoredRecordSize(filling), room);
    const CRealPixRecord overflowing = MakeRecord(RecordKind::FadeIn, 1000, std::string(room - 18 - 3 + 1, 'f'));

    EXPECT_TRUE(CheckEnteringRecords(rows, std::vector<CRealPixRecord>{filling}));
    const Result refused = CheckEnteringRecords(rows, std::vector<CRealPixRecord>{overflowing});
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.GetMessage(), "the records would take 16777217 bytes, more than the 16 MB a document may hold");
    // In place of one of the long records it fits.
    EXPECT_TRUE(CheckEnteringRecords(rows, std::vector<CRealPixRecord>{overflowing}, 7));

    const CRealPixRecord tooLong = MakeRecord(RecordKind::JpegPicture, 1000, std::string(kMaxRecordText + 1, 'p'));
    EXPECT_EQ(CheckEnteringRecords(RecordRows(), std::vector<CRealPixRecord>{tooLong}).GetMessage(),
              "the record holds a picture path of 65537 bytes, more than the 64 KB a record's text may hold");
}
