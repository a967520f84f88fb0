// A metafile on disk may hold anything: finding its local script must never
// crash, and what it finds comes from the file's own text.
#include "script/Metafile.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::string script = GetMetafileLocalScript(text);
    if (script.size() > text.size())
        __builtin_trap();
    return 0;
}
