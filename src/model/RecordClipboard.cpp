#include "model/RecordClipboard.h"

#include "model/Archive.h"
#include "model/Color.h"
#include "model/RecordKind.h"
#include "model/RecordLimits.h"

std::vector<std::uint8_t> StoreClipboardRecord(const CRealPixRecord& record)
{
    CArchive ar;
    record.StoreWithClassHeader(ar);
    return ar.GetStoredData();
}

std::optional<CRealPixRecord> LoadClipboardRecord(std::span<const std::uint8_t> bytes, std::string* error)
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
    // Only what an editor makes comes in: another program may put anything under our type.
    if (Result usable = CheckEditorRecord(*record); !usable) {
        if (error)
            *error = std::string(kUnusableRecordMessage) + usable.GetMessage();
        return std::nullopt;
    }
    return record;
}

std::optional<CRealPixRecord> ColorRecordFromText(const std::string& text, int duration)
{
    int index = kPaletteColorCount;
    ColorValue value = ParseColorText(text);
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
