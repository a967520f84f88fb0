#pragma once

#include "model/RealPixRecord.h"
#include "model/RecordKind.h"

#include <string>
#include <vector>

// A long presentation for the benchmarks: a picture (each its own file, so
// the picture count sees as many paths as records), a cross fade and a
// colour, over and over. withLinks gives each cross fade a link, as the
// list's Link column shows.
inline std::vector<CRealPixRecord> MakeBenchRecords(int count, bool withLinks)
{
    std::vector<CRealPixRecord> records(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        CRealPixRecord& record = records[static_cast<std::size_t>(i)];
        switch (i % 3) {
        case 0:
            record.kind = RecordKind::JpegPicture;
            record.text = "/home/user/pictures/holiday/picture" + std::to_string(i) + ".jpg";
            break;
        case 1:
            record.kind = RecordKind::CrossFade;
            if (withLinks)
                record.text = "http://example.org/" + std::to_string(i);
            break;
        default:
            record.kind = RecordKind::FirstPaletteColor + 5;
            record.value = 255;
            break;
        }
        record.duration = 1000 + i % 9000;
    }
    return records;
}
