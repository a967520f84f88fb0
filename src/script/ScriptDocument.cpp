/*
 * Copies the document's path, title, player settings and summary texts into one plain value, so
 * the script writer need not touch the document class.
 */
#include "script/ScriptDocument.h"

#include "model/SlidewrightDoc.h"
#include "model/SummaryInfo.h"

ScriptDocument MakeScriptDocument(const CSlidewrightDoc& document)
{
    ScriptDocument script;
    script.pathName = document.GetPathName();
    script.title = document.GetTitle();
    script.player = document.GetPlayer();
    // Without a summary, hasSummary stays false.
    if (const CSummaryInfo* summary = document.GetSummaryInfo()) {
        script.hasSummary = true;
        script.summaryTitle = summary->GetTitle();
        script.summaryAuthor = summary->GetAuthor();
        script.summaryComments = summary->GetComments();
    }
    return script;
}
