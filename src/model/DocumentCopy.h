#pragma once

#include "base/Result.h"
#include "model/PlayerSettings.h"
#include "model/RealPixRecord.h"
#include "model/SummaryInfo.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class CSlidewrightDoc;

// What the whole file of a document is built from, copied on the window's
// thread so that a worker can build the file while the document goes on
// changing: taking it costs a copy of the records, building it the rest.
struct DocumentCopy {
    std::vector<CRealPixRecord> records;
    PlayerSettings player;
    std::string publishedScript;
    std::string reserved1;
    std::string reserved2;
    std::optional<CSummaryInfo> summary;
};

DocumentCopy TakeDocumentCopy(const CSlidewrightDoc& document);
// The .rps file as saving the document would write it then; the document
// itself (its summary's revision and times) is not touched.
std::vector<std::uint8_t> BuildDocumentCopy(const DocumentCopy& copy);
// Whether the file built from copy stays within what the reader opens: a
// change of the summary or the settings is checked so before it goes in.
Result CheckDocumentCopyFits(const DocumentCopy& copy);
