// Feeds arbitrary bytes to the compound file reader: it must either read
// every stream or throw CompoundFileError, never crash or over-allocate.
#include "model/CompoundFileReader.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    try {
        const CompoundFileReader reader(std::vector<std::uint8_t>(data, data + size));
        for (const std::string& name : reader.GetStreamNames())
            reader.ReadStream(name);
    } catch (const ParseError&) {
    }
    return 0;
}
