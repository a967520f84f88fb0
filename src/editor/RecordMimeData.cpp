#include "editor/RecordMimeData.h"

#include "model/RecordClipboard.h"

#include <QByteArray>
#include <QMimeData>

#include <cstdint>
#include <span>

namespace {

QByteArray RecordBytes(const CRealPixRecord& record)
{
    const std::vector<std::uint8_t> bytes = StoreClipboardRecord(record);
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
}

// The class header every record starts with: the first bytes of any record stored.
QByteArray ClassHeader()
{
    static const QByteArray kHeader = RecordBytes(CRealPixRecord()).left(20);
    return kHeader;
}

std::span<const std::uint8_t> Bytes(const QByteArray& bytes, qsizetype from)
{
    return std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(bytes.constData()) + from,
                                         static_cast<std::size_t>(bytes.size() - from));
}

} // namespace

QMimeData* MakeRecordMimeData(const CRealPixRecord& record)
{
    auto* data = new QMimeData;
    data->setData(kRecordMimeType, RecordBytes(record));
    return data;
}

QMimeData* MakeRecordMimeData(const std::vector<CRealPixRecord>& records, const QString& text)
{
    QByteArray bytes;
    for (const CRealPixRecord& record : records)
        bytes += RecordBytes(record);
    auto* data = new QMimeData;
    data->setData(kRecordMimeType, bytes);
    data->setText(text);
    return data;
}

bool HasRecordMimeData(const QMimeData* data)
{
    return data != nullptr && data->hasFormat(kRecordMimeType);
}

std::optional<CRealPixRecord> ReadRecordMimeData(const QMimeData* data, std::string* error)
{
    if (!HasRecordMimeData(data))
        return std::nullopt;
    const QByteArray bytes = data->data(kRecordMimeType);
    return LoadClipboardRecord(std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                                                             static_cast<std::size_t>(bytes.size())),
                               error);
}

std::vector<CRealPixRecord> ReadRecordsMimeData(const QMimeData* data, std::string* error)
{
    std::vector<CRealPixRecord> records;
    if (!HasRecordMimeData(data))
        return records;
    const QByteArray bytes = data->data(kRecordMimeType);
    qsizetype at = 0;
    do {
        std::optional<CRealPixRecord> record = LoadClipboardRecord(Bytes(bytes, at), error);
        if (!record)
            return {};
        // Our records are stored as they were read: their size is how far the next one starts.
        at += RecordBytes(*record).size();
        records.push_back(std::move(*record));
    } while (bytes.mid(at, ClassHeader().size()) == ClassHeader());
    return records;
}
