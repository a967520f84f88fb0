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
    if (head.width < 1 || head.height < 1)
        __builtin_trap();
    if (head.duration < 0 || (!error.empty() && !timeline.effects.empty()))
        __builtin_trap();
    // The warnings stay bounded and in line order.
    if (timeline.warnings.size() > kMaxRealPixWarnings + 1000)
        __builtin_trap();
    for (std::size_t i = 1; i < timeline.warnings.size(); ++i) {
        if (timeline.warnings[i].line < timeline.warnings[i - 1].line)
            __builtin_trap();
    }
    for (const RealPixEffect& effect : timeline.effects) {
        if (effect.start < 0 || effect.duration < 0 || (effect.target != 0 && !timeline.FindImage(effect.target)))
            __builtin_trap();
    }
    return 0;
}
