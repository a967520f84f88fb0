/*
 * Packs a record into clipboard or drag data and reads it back, leaving the byte format to
 * StoreClipboardRecord and LoadClipboardRecord.
 */
#include "editor/RecordMimeData.h"

#include "model/RecordClipboard.h"

#include <QByteArray>
#include <QMimeData>

#include <cstdint>
#include <span>

QMimeData* MakeRecordMimeData(const CRealPixRecord& record)
{
    const std::vector<std::uint8_t> bytes = StoreClipboardRecord(record);
    auto* data = new QMimeData;
    // QByteArray copies the bytes, so the vector may go when the function returns.
    data->setData(kRecordMimeType,
                  QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size())));
    return data;
}

bool HasRecordMimeData(const QMimeData* data)
{
    return data != nullptr && data->hasFormat(kRecordMimeType);
}

std::optional<CRealPixRecord> ReadRecordMimeData(const QMimeData* data, std::string* error)
{
    // Without our format error stays untouched; only LoadClipboardRecord is given it.
    if (!HasRecordMimeData(data))
        return std::nullopt;
    // Held in a local because the span only points into it.
    const QByteArray bytes = data->data(kRecordMimeType);
    return LoadClipboardRecord(std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                                                             static_cast<std::size_t>(bytes.size())),
                               error);
}
