/*
 * Copies a document's state into plain values and turns such a copy into file bytes by filling a
 * scratch document and calling its BuildFile.
 */
#include "model/DocumentCopy.h"

#include "base/SilentPrompt.h"
#include "model/RecordLimits.h"
#include "model/SlidewrightDoc.h"

DocumentCopy TakeDocumentCopy(const CSlidewrightDoc& document)
{
    DocumentCopy copy;
    copy.records = document.GetRecords();
    copy.player = document.GetPlayer();
    copy.publishedScript = document.GetPublishedScript();
    copy.reserved1 = document.GetReserved1();
    copy.reserved2 = document.GetReserved2();
    // Without a summary the optional stays empty, and the build then keeps whatever summary the
    // scratch document has.
    if (const CSummaryInfo* summary = document.GetSummaryInfo())
        copy.summary = *summary;
    return copy;
}

std::vector<std::uint8_t> BuildDocumentCopy(const DocumentCopy& copy)
{
    // Declared before the document that is given it, so it is destroyed after it.
    SilentPrompt prompt(true);
    CSlidewrightDoc document(prompt);
    document.OnNewDocument();
    document.SetPlayer(copy.player);
    document.SetPublishedScript(copy.publishedScript);
    document.SetReserved(copy.reserved1, copy.reserved2);
    if (copy.summary)
        *document.GetSummaryInfo() = *copy.summary;
    document.SetRecords(copy.records);
    return document.BuildFile();
}

Result CheckDocumentCopyFits(const DocumentCopy& copy)
{
    // Builds the complete file just to measure it, so a check costs a full build.
    return CheckDocumentFileSize(BuildDocumentCopy(copy).size());
}
