// Feeds arbitrary bytes, as a document file, to the whole load: the compound
// file, the summary property sets, the archive and its record array. It must
// open or fail with a message, within the caps, never crash or throw.
#include "ScratchFile.h"
#include "base/UserPrompt.h"
#include "model/SlidewrightDoc.h"

#include <cstdlib>

namespace {

class SilentPrompt : public UserPrompt {
public:
    bool AskYesNo(const std::string&) override { return true; }
    bool AskOkCancel(const std::string&) override { return true; }
    void ShowError(const std::string&) override {}
    void ShowInfo(const std::string&) override {}
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (!WriteScratchFile(data, size))
        return 0;
    SilentPrompt prompt;
    CSlidewrightDoc document(prompt);
    if (!document.OnOpenDocument(ScratchFile()) && document.GetLastError().empty())
        std::abort();
    return 0;
}
