#pragma once

#include "model/RecordRows.h"

// Gives a row's record a new duration through ReplaceRecord, as an edit does.
inline void ChangeDuration(RecordRows& rows, int row, int ms)
{
    CRealPixRecord record = rows.GetRecord(row);
    record.duration = ms;
    rows.ReplaceRecord(row, record);
}
