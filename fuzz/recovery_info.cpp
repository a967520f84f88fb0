// The small file beside a recovery copy may hold anything someone put
// there: reading it never crashes, and what it reads is written back as a
// text that reads the same.
#include "base/RecoveryInfo.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    RecoveryInfo info;
    try {
        info = ParseRecoveryInfo(std::string_view(reinterpret_cast<const char*>(data), size));
    } catch (const RecoveryInfoError&) {
        return 0;
    }
    if (!(ParseRecoveryInfo(FormatRecoveryInfo(info)) == info))
        __builtin_trap();
    return 0;
}
