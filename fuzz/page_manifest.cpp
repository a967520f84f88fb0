// A page folder's list of files may hold anything someone put there: reading
// it never crashes, and it yields only plain names of the page and image
// folders, which its own text gives back.
#include "web/PageManifest.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    PageManifest manifest;
    if (!PageManifest::Parse(text, manifest))
        return 0;
    for (const std::string& name : manifest.GetNames()) {
        if (!PageManifest::IsPageName(name))
            __builtin_trap();
    }
    PageManifest again;
    if (!PageManifest::Parse(manifest.ToText(), again) || again.GetNames() != manifest.GetNames())
        __builtin_trap();
    return 0;
}
