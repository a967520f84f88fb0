#pragma once

#include "model/RealPixRecord.h"

#include <QString>

#include <string>
#include <vector>

class QMimeData;

// A record on the clipboard (or in a drag) under a type of our own, so two
// running editors hand records to each other: its bytes are the record with
// its class header (model/RecordClipboard). Several records follow one
// another, each with its header: a reader that takes one record takes the
// first. On Windows the type is the
// clipboard format registered by the name "Slidewright Record".
#ifdef Q_OS_WIN
inline const QString kRecordMimeType = QStringLiteral("application/x-qt-windows-mime;value=\"Slidewright Record\"");
#else
inline const QString kRecordMimeType = QStringLiteral("application/x-slidewright-record");
#endif

// The caller owns the result (the clipboard takes it over).
QMimeData* MakeRecordMimeData(const CRealPixRecord& record);
// Records in list order, and text (the list's columns, a line per record)
// for other programs.
QMimeData* MakeRecordMimeData(const std::vector<CRealPixRecord>& records, const QString& text);
bool HasRecordMimeData(const QMimeData* data);
// Every record the data carries, in order; nothing when there is none or
// one of them does not read (then error says why). Bytes after the last
// record that start no record (a longer block) are ignored.
std::vector<CRealPixRecord> ReadRecordsMimeData(const QMimeData* data, std::string* error = nullptr);
