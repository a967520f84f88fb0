// A server's PROPFIND answer, as the WebDAV client reads it.
#include "publish/DAV.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    CXmlDocument document;
    if (document.Parse(reinterpret_cast<const char*>(data), size))
        (void)CDAV::ResponseIsCollection(document);
    return 0;
}
