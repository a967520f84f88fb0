#pragma once

#include "model/RecordRows.h"
#include "script/ScriptDocument.h"

class CSlidewrightDoc;

// What a job off the window's thread reads of a document, copied when it
// starts: the rows (a list of their own, observed by nobody) and the
// script's part of the document. The document goes on changing meanwhile.
struct DocumentSnapshot {
    RecordRows rows;
    ScriptDocument document;
};

DocumentSnapshot TakeDocumentSnapshot(const CSlidewrightDoc& document);
