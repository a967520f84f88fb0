#pragma once

#include "publish/RemoteDocument.h"

class CSlidewrightDoc;

// The open document as both publishers see it, local and remote. A published
// script path is stored only when it differs from the one the document has,
// and only then marks the document modified, so publishing again to the same
// place leaves an unchanged document unchanged. New stamps mark it modified.
// Whoever runs a publisher afterwards saves when IsModified() says so. In
// the editor the history keeps the flag and these marks change nothing
// (CSlidewrightDoc::NoteChange): the editor keeps them as its own step.
class DocumentPublishing : public RemoteDocument {
public:
    explicit DocumentPublishing(CSlidewrightDoc& document) : m_document(document) {}

    const RecordRows& GetRows() const override;
    RecordRows& GetEditableRows() override;
    ScriptDocument GetScriptDocument() const override;
    std::string GetPublishedScript() const override;
    void SetPublishedScript(const std::string& path) override;
    std::string GetFileTitle() const override;
    void SetModified() override;

private:
    CSlidewrightDoc& m_document;
};
