/*
 * Forwards each call to the wrapped CSlidewrightDoc; storing a published path also marks the
 * document modified.
 */
#include "publish/SlidewrightRemoteDocument.h"

#include "model/SlidewrightDoc.h"
#include "script/DocumentPublishing.h"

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
    return MakeScriptDocument(m_doc);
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
    // Without a path name the answer is "" even if the document has a title, so a caller can tell
    // the two cases apart.
    return m_doc.GetPathName().empty() ? std::string() : m_doc.GetTitle();
}

void SlidewrightRemoteDocument::SetModified()
{
    m_doc.SetModifiedFlag();
}
