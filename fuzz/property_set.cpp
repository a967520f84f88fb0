// Feeds arbitrary bytes to the property-set reader. What it accepts must write
// back and read again to the same properties.
#include "model/PropSet.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::optional<CPropSet> set;
    try {
        set = CPropSet::Parse(std::span<const std::uint8_t>(data, size));
    } catch (const ParseError&) {
        return 0;
    }
    // What was accepted must read again, within the same caps.
    CPropSet copy = *set;
    const auto bytes = copy.Serialize();
    const CPropSet again = CPropSet::Parse(bytes);
    if (again.GetSections().size() != set->GetSections().size())
        std::abort();
    for (std::size_t i = 0; i < set->GetSections().size(); ++i) {
        const auto& before = copy.GetSections()[i].GetProperties();
        const auto& after = again.GetSections()[i].GetProperties();
        // Writing adds property 0, which reading does not list.
        if (after.size() + 1 != before.size() && after.size() != before.size())
            std::abort();
        for (std::size_t k = 0; k < after.size(); ++k) {
            if (before[k].id != 0 && !(before[k] == after[k]))
                std::abort();
        }
    }
    return 0;
}
