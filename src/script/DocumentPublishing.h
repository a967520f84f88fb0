#pragma once

#include "script/PublishingDocument.h"
#include "script/ScriptDocument.h"

class CSlidewrightDoc;

// The script writer's view of a document: its path, title, player settings
// and summary texts.
ScriptDocument MakeScriptDocument(const CSlidewrightDoc& document);

// The publishers' view of an open document. Setting a different published
// script path marks the document modified and is remembered, so a caller
// without an editor (the command-line tool) knows to save it.
class DocumentPublishing : public PublishingDocument {
public:
    explicit DocumentPublishing(CSlidewrightDoc& document) : m_document(document) {}

    const RecordRows& GetRows() const override;
    ScriptDocument GetScriptDocument() const override;
    std::string GetPublishedScript() const override;
    void SetPublishedScript(const std::string& path) override;

    bool PublishedScriptChanged() const { return m_changed; }

private:
    CSlidewrightDoc& m_document;
    bool m_changed = false;
};
