// Writes one hostile file for the integration scripts and the benchmark:
//   hostile_fixture dictionaries OUT ENTRIES NAMES
//   hostile_fixture shared-text OUT ENTRIES BYTES [SECTIONS]
//   hostile_fixture references OUT COUNT
//   hostile_fixture png OUT CHUNK-TYPE
//   hostile_fixture bmp OUT WIDTH HEIGHT PIXEL-BYTES
#include "support/HostileFiles.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    const std::vector<std::string> args(argv + 1, argv + argc);
    const auto number = [&args](std::size_t i) { return i < args.size() ? std::atoi(args[i].c_str()) : 0; };
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: hostile_fixture KIND OUT ARGUMENTS...\n");
        return 2;
    }
    const std::string& kind = args[0];
    std::vector<std::uint8_t> bytes;
    if (kind == "dictionaries")
        bytes = HostileFiles::RepeatedDictionary(number(2), number(3));
    else if (kind == "shared-text")
        bytes = HostileFiles::SharedText(number(2), number(3), args.size() > 4 ? number(4) : 1);
    else if (kind == "references")
        bytes = HostileFiles::RecordReferences(number(2));
    else if (kind == "png" && args.size() > 2)
        bytes = HostileFiles::PngWithHugeChunk(args[2]);
    else if (kind == "bmp")
        bytes = HostileFiles::BitmapHeaderOnly(number(2), number(3), number(4));
    else {
        std::fprintf(stderr, "hostile_fixture: unknown kind %s\n", kind.c_str());
        return 2;
    }
    return HostileFiles::WriteFile(args[1], bytes) ? 0 : 1;
}
