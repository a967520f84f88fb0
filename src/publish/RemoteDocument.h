#pragma once

#include "script/PublishingDocument.h"

class RecordRows;

// What remote publishing needs beyond local publishing: rows it may write
// the new stamps into, the document's file name, and the modified mark.
class RemoteDocument : public PublishingDocument {
public:
    virtual RecordRows& GetEditableRows() = 0;
    // The document's file name with its extension ("show.rps"); "" before it has one.
    virtual std::string GetFileTitle() const = 0;
    virtual void SetModified() = 0;
};
