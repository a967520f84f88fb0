#include "script/DocumentSnapshot.h"

#include "model/SlidewrightDoc.h"

DocumentSnapshot TakeDocumentSnapshot(const CSlidewrightDoc& document)
{
    DocumentSnapshot snapshot;
    // A row read as a record and put back is the very same row.
    const RecordRows& rows = document.GetRows();
    snapshot.rows.InsertRecords(0, rows.GetRecords(0, rows.GetRecordCount()));
    snapshot.document = MakeScriptDocument(document);
    return snapshot;
}
