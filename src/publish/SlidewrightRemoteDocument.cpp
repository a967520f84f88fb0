#include "publish/SlidewrightRemoteDocument.h"

#include "model/SlidewrightDoc.h"
#include "model/SummaryInfo.h"

const RecordRows& SlidewrightRemoteDocument::GetRows() const
{
    return m_doc.GetRows();
}

RecordRows& SlidewrightRemoteDocument::GetEditableRows()
{
    return m_doc.GetRows();
}

ScriptDocument SlidewrightRemoteDocument::GetScriptDocument() const
{
    ScriptDocument document;
    document.pathName = m_doc.GetPathName();
    document.title = m_doc.GetTitle();
    document.player = m_doc.GetPlayer();
    if (const CSummaryInfo* summary = m_doc.GetSummaryInfo()) {
        document.hasSummary = true;
        document.summaryTitle = summary->GetTitle();
        document.summaryAuthor = summary->GetAuthor();
        document.summaryComments = summary->GetComments();
    }
    return document;
}

std::string SlidewrightRemoteDocument::GetPublishedScript() const
{
    return m_doc.GetPublishedScript();
}

void SlidewrightRemoteDocument::SetPublishedScript(const std::string& path)
{
    m_doc.SetPublishedScript(path);
    m_doc.SetModifiedFlag();
}

std::string SlidewrightRemoteDocument::GetFileTitle() const
{
    return m_doc.GetPathName().empty() ? std::string() : m_doc.GetTitle();
}

void SlidewrightRemoteDocument::SetModified()
{
    m_doc.SetModifiedFlag();
}
