#pragma once

#include "base/Result.h"
#include "model/RealPixRecord.h"

#include <cstddef>
#include <span>

class RecordRows;

// The limits the document reader holds, in one place. The reader refuses a
// file larger than kMaxDocumentSize and a record whose text is longer than
// kMaxRecordText; every way into the records (paste, the record dialogs,
// drops, create, an import) checks what it brings here before it enters, and
// Save checks the whole document before it writes, so no record gets into a
// document that would not open again.

// A document holds records and texts, never pictures.
constexpr std::size_t kMaxDocumentSize = std::size_t{16} << 20;
// A picture path or a link: far more than any path or address needs.
constexpr std::size_t kMaxRecordText = std::size_t{64} << 10;

// The reader's limits for one record: a text of at most kMaxRecordText. The
// failure names the field and the limit ("a link of 20971520 bytes, more
// than the 64 KB a record's text may hold").
Result CheckRecordLimits(const CRealPixRecord& record);

// A record an editor can make: a kind of 1 to 33, a duration the record
// dialogs accept (0 ms or more), a text without NUL, within the reader's
// limits. The failure is the reason alone ("kind 999").
Result CheckEditorRecord(const CRealPixRecord& record);

// The bytes a record takes in a document's record array (with the two bytes
// of its class reference).
std::size_t StoredRecordSize(const CRealPixRecord& record);

// The one check of every way into the records: each of records within the
// reader's limits, and the records of rows, with these put in and the record
// of row replaced taken out (-1: none), still within a document the reader
// opens. Only the records are counted: Save checks the whole file, which
// also holds the summary and the settings.
Result CheckEnteringRecords(const RecordRows& rows, std::span<const CRealPixRecord> records, int replaced = -1);
// A whole document file of bytes within kMaxDocumentSize.
Result CheckDocumentFileSize(std::size_t bytes);
