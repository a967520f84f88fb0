#pragma once

#include "script/ScriptDocument.h"

#include <string>

class RecordRows;

// What the publishers need from the open document: its record rows (the
// working copy), its part of the script, and its published script path.
class PublishingDocument {
public:
    virtual ~PublishingDocument() = default;
    virtual const RecordRows& GetRows() const = 0;
    virtual ScriptDocument GetScriptDocument() const = 0;
    virtual std::string GetPublishedScript() const = 0;
    // Stores a published script path; one that differs from the stored one
    // marks the document modified.
    virtual void SetPublishedScript(const std::string& path) = 0;
};
