// Clipboard contents from another program: the bytes under the record format
// and plain text. A record read must be one an editor makes and store and
// read back as itself; nothing may read past the data or fail other than by
// refusing it.
#include "model/RecordClipboard.h"
#include "model/RecordLimits.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::span<const std::uint8_t> bytes(data, size);
    if (const auto record = LoadClipboardRecord(bytes)) {
        // Only a record an editor makes comes in.
        if (!CheckEditorRecord(*record))
            __builtin_trap();
        const std::vector<std::uint8_t> stored = StoreClipboardRecord(*record);
        const auto again = LoadClipboardRecord(stored);
        if (!again || !(*again == *record))
            __builtin_trap();
    }
    // Several records: each one an editor makes, stored and read back alike.
    const std::vector<CRealPixRecord> records = LoadClipboardRecords(bytes);
    for (const CRealPixRecord& record : records) {
        if (!CheckEditorRecord(record))
            __builtin_trap();
    }
    if (!records.empty() && LoadClipboardRecords(StoreClipboardRecords(records)) != records)
        __builtin_trap();
    const std::string text(reinterpret_cast<const char*>(data), size);
    if (const auto color = ColorRecordFromText(text, 1000)) {
        if (color->kind < 5 || color->kind > 21 || (color->value & ~0xFFFFFF) != 0)
            __builtin_trap();
    }
    return 0;
}
