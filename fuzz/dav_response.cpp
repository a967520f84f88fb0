// A server's PROPFIND answer, as the WebDAV client reads it: the type of one
// resource (Depth 0) and a collection's listing (Depth 1); and the same bytes
// as the DAV header of an OPTIONS answer.
#include "publish/DAV.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string header(reinterpret_cast<const char*>(data), size);
    (void)CDAV::HeaderShowsLevel(header, 1);
    (void)CDAV::HeaderShowsLevel(header, 2);
    CXmlDocument document;
    if (document.Parse(reinterpret_cast<const char*>(data), size)) {
        (void)CDAV::ResponseIsCollection(document);
        bool isCollection = false;
        std::set<std::string> names;
        (void)CDAV::ParseListing(document, "http://h/pub/show/image/", isCollection, names);
    }
    return 0;
}
