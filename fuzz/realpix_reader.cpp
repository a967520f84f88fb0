// Scripts come from anywhere: hand-written, downloaded, damaged. Whatever the
// bytes, the reader returns a timeline whose sizes and times are in range.
#include "preview/reader/RealPixReader.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string error;
    const RealPixTimeline timeline = ReadRealPixScript(reinterpret_cast<const char*>(data), size, &error);
    const RealPixHead& head = timeline.head;
    if (head.width < 1 || head.width > kMaxDisplaySide || head.height < 1 || head.height > kMaxDisplaySide)
        __builtin_trap();
    if (head.duration < 0 || (!error.empty() && !timeline.effects.empty()))
        __builtin_trap();
    for (const RealPixEffect& effect : timeline.effects) {
        if (effect.start < 0 || effect.duration < 0 || (effect.target != 0 && !timeline.FindImage(effect.target)))
            __builtin_trap();
    }
    return 0;
}
