// Feeds arbitrary bytes to the reader of the document's record array: it must
// return records or throw a ParseError, never crash or over-allocate.
#include "model/Archive.h"
#include "model/RecordArray.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    try {
        CArchive ar(std::span<const std::uint8_t>(data, size));
        LoadRecordArray(ar);
    } catch (const ParseError&) {
    }
    return 0;
}
