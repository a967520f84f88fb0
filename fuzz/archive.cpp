// Reads whatever the bytes say: each step takes one selector byte, then reads
// an integer, a string, a bare record or a record with its class header. Every
// failure must be a CArchiveException; nothing may read past the data.
#include "model/Archive.h"
#include "model/RealPixRecord.h"

#include <cstddef>
#include <cstdint>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    CArchive ar(std::span<const std::uint8_t>(data, size));
    try {
        while (ar.GetRemaining() > 0) {
            switch (ar.ReadU8() % 6) {
            case 0:
                ar.ReadU16();
                break;
            case 1:
                ar.ReadI32();
                break;
            case 2: {
                // UTF-8 takes at most three bytes for two of UTF-16: a text can
                // never outgrow the data it came from by more than half.
                const std::string text = ar.ReadString();
                if (text.size() > size + size / 2)
                    __builtin_trap();
                break;
            }
            case 3:
                CRealPixRecord::LoadWithClassHeader(ar);
                break;
            default: {
                ar.SetObjectSchema(ar.ReadU8() & 3);
                CRealPixRecord record;
                record.Load(ar);
                break;
            }
            }
        }
    } catch (const ParseError&) {
    }
    return 0;
}
