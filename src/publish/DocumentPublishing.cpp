/*
 * Passes the publishers' calls on to the open document and notes a change where one is made. Rows
 * changed through GetEditableRows are not noted by that call, so SetModified has to follow.
 */
#include "publish/DocumentPublishing.h"

#include "model/SlidewrightDoc.h"

const RecordRows& DocumentPublishing::GetRows() const
{
    return m_document.GetRows();
}

RecordRows& DocumentPublishing::GetEditableRows()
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
    if (path == m_document.GetPublishedScript())
        return;
    m_document.SetPublishedScript(path);
    m_document.NoteChange();
}

std::string DocumentPublishing::GetFileTitle() const
{
    // A document without a path has no file, so its title is not passed off as a file's.
    return m_document.GetPathName().empty() ? std::string() : m_document.GetTitle();
}

void DocumentPublishing::SetModified()
{
    m_document.NoteChange();
}
