/*
 * Turns records into clipboard bytes and back, and colour text into a record. Both byte readers go
 * through LoadOneRecord, so a single record and a list are held to the same checks. A list has no
 * count in front: reading goes on while the next bytes equal the class header, which is cut from a
 * record the writer itself stored, so the two sides agree.
 */
#include "model/RecordClipboard.h"

#include "model/Archive.h"
#include "model/Color.h"
#include "model/RecordKind.h"
#include "model/RecordLimits.h"

#include <algorithm>

std::vector<std::uint8_t> StoreClipboardRecord(const CRealPixRecord& record)
{
    CArchive ar;
    record.StoreWithClassHeader(ar);
    return ar.GetStoredData();
}

namespace {

// One record from the start of bytes; used, the count of its bytes.
std::optional<CRealPixRecord> LoadOneRecord(std::span<const std::uint8_t> bytes, std::string* error, std::size_t* used)
{
    CArchive ar(bytes);
    std::optional<CRealPixRecord> record;
    try {
        record = CRealPixRecord::LoadWithClassHeader(ar);
    } catch (const ParseError& failure) {
        if (error)
            *error = std::string(kNoRecordMessage) + failure.what();
        return std::nullopt;
    }
    // The position counts from the start of this span, so a caller reading a list adds it to its
    // own offset. It is set even when the check below refuses the record.
    if (used)
        *used = ar.GetPosition();
    // Only what an editor makes comes in: another program may put anything under our type.
    if (Result usable = CheckEditorRecord(*record); !usable) {
        if (error)
            *error = std::string(kUnusableRecordMessage) + usable.GetMessage();
        return std::nullopt;
    }
    return record;
}

// The class header every record stored starts with.
const std::vector<std::uint8_t>& ClassHeader()
{
    static const std::vector<std::uint8_t> kHeader = [] {
        std::vector<std::uint8_t> bytes = StoreClipboardRecord(CRealPixRecord());
        // Marker, schema and name length take 2 bytes each and the name 14, together 20; the
        // fields after them differ from record to record.
        bytes.resize(20);
        return bytes;
    }();
    return kHeader;
}

bool StartsWithClassHeader(std::span<const std::uint8_t> bytes)
{
    const std::vector<std::uint8_t>& header = ClassHeader();
    // The size comes first because std::equal reads as many bytes as the header has; a shorter or
    // empty tail ends the list.
    return bytes.size() >= header.size() && std::equal(header.begin(), header.end(), bytes.begin());
}

} // namespace

std::optional<CRealPixRecord> LoadClipboardRecord(std::span<const std::uint8_t> bytes, std::string* error)
{
    return LoadOneRecord(bytes, error, nullptr);
}

std::vector<std::uint8_t> StoreClipboardRecords(std::span<const CRealPixRecord> records)
{
    // Each whole, header and all (one archive would name the class once).
    std::vector<std::uint8_t> bytes;
    for (const CRealPixRecord& record : records) {
        const std::vector<std::uint8_t> one = StoreClipboardRecord(record);
        bytes.insert(bytes.end(), one.begin(), one.end());
    }
    return bytes;
}

std::vector<CRealPixRecord> LoadClipboardRecords(std::span<const std::uint8_t> bytes, std::string* error)
{
    std::vector<CRealPixRecord> records;
    std::size_t at = 0;
    // The first record is read without a header test, so bytes that hold none give a reason in
    // error.
    do {
        std::size_t used = 0;
        std::optional<CRealPixRecord> record = LoadOneRecord(bytes.subspan(at), error, &used);
        if (!record)
            return {};
        records.push_back(std::move(*record));
        at += used;
    } while (StartsWithClassHeader(bytes.subspan(at)));
    return records;
}

std::optional<CRealPixRecord> ColorRecordFromText(const std::string& text, int duration)
{
    int index = kPaletteColorCount;
    ColorValue value = ParseColorText(text);
    // A value that equals no palette colour still makes a record, while an unknown name makes
    // none.
    if (value != kNoColor) {
        index = FindColorValue(value);
    } else {
        index = FindColorName(text);
        if (index == kPaletteColorCount)
            return std::nullopt;
        value = GetNamedColor(index).value;
    }
    CRealPixRecord record;
    record.kind = GetNamedColor(index).kind;
    record.duration = duration;
    record.value = value;
    return record;
}
