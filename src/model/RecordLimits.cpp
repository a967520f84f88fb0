/*
 * Checks records against the document's size limits and works out the bytes they take when stored.
 * CheckEditorRecord puts tests of kind, duration and NUL before CheckRecordLimits, whereas
 * CheckEnteringRecords applies the limits alone and then adds up sizes from text lengths, without
 * storing anything. A failed check carries its message in the Result.
 */
#include "model/RecordLimits.h"

#include "base/Format.h"
#include "base/WholeFile.h"
#include "model/RecordKind.h"
#include "model/RecordRows.h"

#include <cstring>
#include <string_view>

namespace {

// Kind, duration, value and stamp, and the class reference before the record.
constexpr std::size_t kFixedRecordBytes = 4 * 4 + 2;

// What the text of a record of kind is to the user.
const char* TextName(int kind)
{
    if (IsPictureKind(kind))
        return "picture path";
    if (IsFadeKind(kind) || IsWipeKind(kind))
        return "link";
    return "text";
}

std::size_t StoredTextSize(std::size_t length)
{
    // The archive's length prefix: one byte, FF and 16 bits, or FF FFFF and 32 bits.
    const std::size_t prefix = length < 0xFF ? 1 : length < 0xFFFE ? 3 : 7;
    // With the prefix, 254 bytes of text take 255, 255 take 258 and 65534 take 65541.
    return prefix + length;
}

} // namespace

Result CheckRecordLimits(const CRealPixRecord& record)
{
    if (record.text.size() > kMaxRecordText)
        return Result::Failure(Format("a %s of %zu bytes, more than the %s a record's text may hold",
                                      TextName(record.kind), record.text.size(),
                                      FormatByteLimit(kMaxRecordText).c_str()));
    return Result::Ok();
}

Result CheckEditorRecord(const CRealPixRecord& record)
{
    // Tested first, so the messages below name the text of a kind known to be 1 to 33; the end
    // mark's 0 is refused here.
    if (record.kind < RecordKind::JpegPicture || record.kind > RecordKind::Last)
        return Result::Failure(Format("kind %d", record.kind));
    if (record.duration < 0)
        return Result::Failure(Format("a negative duration (%d ms)", record.duration));
    if (std::string_view(record.text).find('\0') != std::string_view::npos)
        return Result::Failure(Format("a NUL character in its %s", TextName(record.kind)));
    return CheckRecordLimits(record);
}

std::size_t StoredRecordSize(const CRealPixRecord& record)
{
    return kFixedRecordBytes + StoredTextSize(record.text.size());
}

Result CheckEnteringRecords(const RecordRows& rows, std::span<const CRealPixRecord> records, int replaced)
{
    std::size_t total = 0;
    for (const CRealPixRecord& record : records) {
        // Tested before the sum, so an overlong text is reported as such and not as a document too
        // large.
        if (Result within = CheckRecordLimits(record); !within)
            return Result::Failure("the record holds " + within.GetMessage());
        total += StoredRecordSize(record);
    }
    // The end mark is not counted. A replaced of -1 equals no row, so every record stays in the
    // sum; a row with a 300-byte path adds 18 + 3 + 300 = 321.
    for (int row = 0; row < rows.GetRecordCount(); ++row) {
        if (row != replaced)
            total += kFixedRecordBytes + StoredTextSize(rows.GetStoredTextSize(row));
    }
    if (total > kMaxDocumentSize)
        return Result::Failure(Format("the records would take %zu bytes, more than the %s a document may hold", total,
                                      FormatByteLimit(kMaxDocumentSize).c_str()));
    return Result::Ok();
}

Result CheckDocumentFileSize(std::size_t bytes)
{
    // The limit itself passes: 16777216 bytes are accepted, 16777217 are not.
    if (bytes <= kMaxDocumentSize)
        return Result::Ok();
    return Result::Failure(Format("the document would take %zu bytes, more than the %s a document may hold", bytes,
                                  FormatByteLimit(kMaxDocumentSize).c_str()));
}
