/*
 * Packs records into clipboard or drag data and reads them back. Both MakeRecordMimeData overloads
 * store the serialized bytes under kRecordMimeType, and ReadRecordsMimeData looks for that type
 * before it hands the bytes to LoadClipboardRecords.
 */
#include "editor/RecordMimeData.h"

#include "model/RecordClipboard.h"

#include <QByteArray>
#include <QMimeData>

#include <cstdint>
#include <span>

namespace {

QByteArray ToByteArray(const std::vector<std::uint8_t>& bytes)
{
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
}

// A view, not a copy: bytes must outlive the span.
std::span<const std::uint8_t> Bytes(const QByteArray& bytes)
{
    return std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                                         static_cast<std::size_t>(bytes.size()));
}

} // namespace

QMimeData* MakeRecordMimeData(const CRealPixRecord& record)
{
    auto* data = new QMimeData;
    data->setData(kRecordMimeType, ToByteArray(StoreClipboardRecord(record)));
    return data;
}

QMimeData* MakeRecordMimeData(const std::vector<CRealPixRecord>& records, const QString& text)
{
    auto* data = new QMimeData;
    data->setData(kRecordMimeType, ToByteArray(StoreClipboardRecords(records)));
    data->setText(text);
    return data;
}

bool HasRecordMimeData(const QMimeData* data)
{
    return data != nullptr && data->hasFormat(kRecordMimeType);
}

std::vector<CRealPixRecord> ReadRecordsMimeData(const QMimeData* data, std::string* error)
{
    // Null data, or data without the type, gives an empty list and leaves error untouched.
    if (!HasRecordMimeData(data))
        return {};
    // The array that data() returns lives until the end of this statement, so the span holds for
    // the whole call.
    return LoadClipboardRecords(Bytes(data->data(kRecordMimeType)), error);
}
