// Feeds arbitrary bytes, as a document file, to the whole load: the compound
// file, the summary property sets, the archive and its record array. It must
// open or fail with a message, within the caps, never crash or throw.
#include "ScratchFile.h"
#include "base/SilentPrompt.h"
#include "model/SlidewrightDoc.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (!WriteScratchFile(data, size))
        return 0;
    SilentPrompt prompt(true);
    CSlidewrightDoc document(prompt);
    if (Result opened = document.OnOpenDocument(ScratchFile()); !opened && opened.GetMessage().empty())
        std::abort();
    return 0;
}
