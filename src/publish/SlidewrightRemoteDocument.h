/*
 * Adapts a CSlidewrightDoc to the RemoteDocument interface through a reference, so the document
 * must outlive the adapter; GetEditableRows sets no modified flag, which is left to SetModified.
 */
#pragma once

#include "publish/RemoteDocument.h"

class CSlidewrightDoc;

// The open document as remote publishing sees it.
class SlidewrightRemoteDocument : public RemoteDocument {
public:
    explicit SlidewrightRemoteDocument(CSlidewrightDoc& doc) : m_doc(doc) {}

    const RecordRows& GetRows() const override;
    RecordRows& GetEditableRows() override;
    ScriptDocument GetScriptDocument() const override;
    std::string GetPublishedScript() const override;
    void SetPublishedScript(const std::string& path) override;
    std::string GetFileTitle() const override;
    void SetModified() override;

private:
    CSlidewrightDoc& m_doc;
};
