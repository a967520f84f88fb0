#pragma once

#include "model/RealPixRecord.h"

#include <cstddef>
#include <functional>
#include <vector>

class CArchive;

// The document's records in the persistent-object format: the count (16 bits,
// or FFFF and 32 bits from 65535 on), the class header before the first
// record and the class reference 0x8001 before each further one.
void StoreRecordArray(CArchive& ar, const std::vector<CRealPixRecord>& records);
// The same for count records that recordAt gives one by one (a record of
// its own or one it filled into the scratch record it is handed).
void StoreRecordArray(CArchive& ar, std::size_t count,
                      const std::function<const CRealPixRecord&(std::size_t, CRealPixRecord& scratch)>& recordAt);

// Reads what StoreRecordArray writes and the rest of the format: 0x7FFF with a
// 32-bit tag, references to a class or a record read earlier (a record
// referred to again is copied), and null entries (left out). Another class
// name, or a tag that names nothing read, throws CArchiveException; a record
// past the limits of RecordLimits.h throws InputLimitError.
std::vector<CRealPixRecord> LoadRecordArray(CArchive& ar);
