/*
 * Adapts an open document to the publishing code: reads pass through to the document, and the
 * script's data is gathered into a new ScriptDocument on each request.
 */
#include "script/DocumentPublishing.h"

#include "model/SlidewrightDoc.h"
#include "model/SummaryInfo.h"

ScriptDocument MakeScriptDocument(const CSlidewrightDoc& document)
{
    ScriptDocument script;
    script.pathName = document.GetPathName();
    script.title = document.GetTitle();
    script.player = document.GetPlayer();
    if (const CSummaryInfo* summary = document.GetSummaryInfo()) {
        script.hasSummary = true;
        script.summaryTitle = summary->GetTitle();
        script.summaryAuthor = summary->GetAuthor();
        script.summaryComments = summary->GetComments();
    }
    return script;
}

const RecordRows& DocumentPublishing::GetRows() const
{
    return m_document.GetRows();
}

ScriptDocument DocumentPublishing::GetScriptDocument() const
{
    return MakeScriptDocument(m_document);
}

std::string DocumentPublishing::GetPublishedScript() const
{
    return m_document.GetPublishedScript();
}

void DocumentPublishing::SetPublishedScript(const std::string& path)
{
    // Setting the same path again must not mark the document modified, so this returns before
    // either flag is touched.
    if (path == m_document.GetPublishedScript())
        return;
    m_document.SetPublishedScript(path);
    m_document.SetModifiedFlag();
    // Stays true for the life of this object, even if the earlier path is set again.
    m_changed = true;
}
