#include "model/CompoundFileWriter.h"

#include "model/CompoundFileFormat.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

using namespace CompoundFileFormat;

namespace {

constexpr std::size_t kSectorSize = 512;
constexpr std::size_t kIdsPerSector = kSectorSize / 4;

std::size_t SectorsFor(std::size_t bytes, std::size_t unit)
{
    return (bytes + unit - 1) / unit;
}

void Put16(std::vector<std::uint8_t>& out, std::size_t at, std::uint16_t value)
{
    out[at] = static_cast<std::uint8_t>(value);
    out[at + 1] = static_cast<std::uint8_t>(value >> 8);
}

void Put32(std::vector<std::uint8_t>& out, std::size_t at, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

void Put64(std::vector<std::uint8_t>& out, std::size_t at, std::uint64_t value)
{
    Put32(out, at, static_cast<std::uint32_t>(value));
    Put32(out, at + 4, static_cast<std::uint32_t>(value >> 32));
}

// Where every part of the file goes, in sectors.
struct Layout {
    std::size_t fatSectors = 0;
    std::size_t difatSectors = 0;
    std::size_t directoryStart = 0, directorySectors = 0;
    std::size_t miniFatStart = 0, miniFatSectors = 0;
    std::size_t miniStreamStart = 0, miniStreamSectors = 0;
    std::size_t miniSectorCount = 0;
    std::size_t bigStart = 0;
    std::size_t totalSectors = 0;
};

// A directory node of the sibling tree.
struct Node {
    std::uint32_t left = kNoStream;
    std::uint32_t right = kNoStream;
    std::uint8_t color = Black;
};

// Builds a balanced tree over sorted[first, last) and returns its root. Nodes
// on the deepest level of an incomplete tree are red, all others black, so
// every path from the root has the same number of black nodes.
std::uint32_t BuildTree(const std::vector<std::uint32_t>& sorted, std::size_t first, std::size_t last,
                        int depth, int deepest, bool complete, std::vector<Node>& nodes)
{
    if (first >= last)
        return kNoStream;
    const std::size_t middle = first + (last - first) / 2;
    const std::uint32_t id = sorted[middle];
    nodes[id].left = BuildTree(sorted, first, middle, depth + 1, deepest, complete, nodes);
    nodes[id].right = BuildTree(sorted, middle + 1, last, depth + 1, deepest, complete, nodes);
    nodes[id].color = (!complete && depth == deepest) ? Red : Black;
    return id;
}

int TreeDepth(std::size_t count)
{
    int depth = 0; // levels of a balanced tree of count nodes, minus one
    while ((std::size_t{2} << depth) - 1 < count)
        ++depth;
    return depth;
}

} // namespace

void CompoundFileWriter::AddStream(const std::string& name, std::vector<std::uint8_t> data)
{
    std::u16string wide = ToUtf16(name);
    if (wide.empty() || wide.size() > kMaxNameUnits)
        throw std::invalid_argument("stream name must have 1 to 31 characters");
    for (Stream& stream : m_streams) {
        if (CompareNames(stream.name, wide) == 0) {
            stream.data = std::move(data);
            return;
        }
    }
    m_streams.push_back({std::move(wide), std::move(data)});
}

std::vector<std::uint8_t> CompoundFileWriter::Build() const
{
    const std::size_t count = m_streams.size();
    Layout layout;
    std::vector<std::size_t> bigStarts(count, 0);
    std::vector<std::size_t> miniStarts(count, 0);

    layout.directorySectors = SectorsFor((count + 1) * kDirectoryEntrySize, kSectorSize);
    std::size_t bigSectors = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t size = m_streams[i].data.size();
        if (size == 0)
            continue;
        if (size < kMiniStreamCutoff) {
            miniStarts[i] = layout.miniSectorCount;
            layout.miniSectorCount += SectorsFor(size, kMiniSectorSize);
        } else {
            bigStarts[i] = bigSectors;
            bigSectors += SectorsFor(size, kSectorSize);
        }
    }
    layout.miniFatSectors = SectorsFor(layout.miniSectorCount, kIdsPerSector);
    layout.miniStreamSectors = SectorsFor(layout.miniSectorCount * kMiniSectorSize, kSectorSize);
    const std::size_t dataSectors =
        layout.directorySectors + layout.miniFatSectors + layout.miniStreamSectors + bigSectors;

    // The FAT must also map its own sectors and the DIFAT's.
    std::size_t fat = 1;
    for (;;) {
        const std::size_t difat =
            fat > kHeaderDifatCount ? SectorsFor(fat - kHeaderDifatCount, kIdsPerSector - 1) : 0;
        const std::size_t needed = SectorsFor(dataSectors + fat + difat, kIdsPerSector);
        if (needed <= fat) {
            layout.fatSectors = fat;
            layout.difatSectors = difat;
            break;
        }
        fat = needed;
    }
    layout.directoryStart = layout.fatSectors + layout.difatSectors;
    layout.miniFatStart = layout.directoryStart + layout.directorySectors;
    layout.miniStreamStart = layout.miniFatStart + layout.miniFatSectors;
    layout.bigStart = layout.miniStreamStart + layout.miniStreamSectors;
    layout.totalSectors = layout.bigStart + bigSectors;

    std::vector<std::uint8_t> out(kHeaderSize + layout.totalSectors * kSectorSize, 0);
    auto sectorOffset = [](std::size_t sector) { return kHeaderSize + sector * kSectorSize; };

    // FAT: chains of consecutive sectors.
    std::vector<std::uint32_t> fatIds(layout.fatSectors * kIdsPerSector, kFreeSector);
    auto chain = [&](std::size_t start, std::size_t length) {
        for (std::size_t i = 0; i < length; ++i)
            fatIds[start + i] = i + 1 < length ? static_cast<std::uint32_t>(start + i + 1) : kEndOfChain;
    };
    for (std::size_t i = 0; i < layout.fatSectors; ++i)
        fatIds[i] = kFatSector;
    for (std::size_t i = 0; i < layout.difatSectors; ++i)
        fatIds[layout.fatSectors + i] = kDifatSector;
    chain(layout.directoryStart, layout.directorySectors);
    chain(layout.miniFatStart, layout.miniFatSectors);
    chain(layout.miniStreamStart, layout.miniStreamSectors);
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t size = m_streams[i].data.size();
        if (size >= kMiniStreamCutoff)
            chain(layout.bigStart + bigStarts[i], SectorsFor(size, kSectorSize));
    }
    for (std::size_t i = 0; i < fatIds.size(); ++i)
        Put32(out, kHeaderSize + i * 4, fatIds[i]);

    // Header.
    std::memcpy(out.data(), kSignature, sizeof kSignature);
    Put16(out, 24, 0x003E);
    Put16(out, 26, 3);
    Put16(out, 28, 0xFFFE);
    Put16(out, 30, 9);
    Put16(out, 32, 6);
    Put32(out, 44, static_cast<std::uint32_t>(layout.fatSectors));
    Put32(out, 48, static_cast<std::uint32_t>(layout.directoryStart));
    Put32(out, 56, kMiniStreamCutoff);
    Put32(out, 60, layout.miniFatSectors ? static_cast<std::uint32_t>(layout.miniFatStart) : kEndOfChain);
    Put32(out, 64, static_cast<std::uint32_t>(layout.miniFatSectors));
    Put32(out, 68, layout.difatSectors ? static_cast<std::uint32_t>(layout.fatSectors) : kEndOfChain);
    Put32(out, 72, static_cast<std::uint32_t>(layout.difatSectors));
    for (std::size_t i = 0; i < kHeaderDifatCount; ++i)
        Put32(out, 76 + i * 4, i < layout.fatSectors ? static_cast<std::uint32_t>(i) : kFreeSector);

    // DIFAT sectors: 127 FAT sector numbers and the next DIFAT sector each.
    for (std::size_t d = 0; d < layout.difatSectors; ++d) {
        const std::size_t base = sectorOffset(layout.fatSectors + d);
        for (std::size_t i = 0; i < kIdsPerSector - 1; ++i) {
            const std::size_t fatIndex = kHeaderDifatCount + d * (kIdsPerSector - 1) + i;
            Put32(out, base + i * 4, fatIndex < layout.fatSectors ? static_cast<std::uint32_t>(fatIndex) : kFreeSector);
        }
        const bool last = d + 1 == layout.difatSectors;
        Put32(out, base + (kIdsPerSector - 1) * 4,
              last ? kEndOfChain : static_cast<std::uint32_t>(layout.fatSectors + d + 1));
    }

    // Mini FAT and mini stream.
    std::vector<std::uint32_t> miniIds(layout.miniFatSectors * kIdsPerSector, kFreeSector);
    for (std::size_t i = 0; i < count; ++i) {
        const auto& data = m_streams[i].data;
        if (data.empty() || data.size() >= kMiniStreamCutoff)
            continue;
        const std::size_t length = SectorsFor(data.size(), kMiniSectorSize);
        for (std::size_t k = 0; k < length; ++k)
            miniIds[miniStarts[i] + k] =
                k + 1 < length ? static_cast<std::uint32_t>(miniStarts[i] + k + 1) : kEndOfChain;
        std::memcpy(out.data() + sectorOffset(layout.miniStreamStart) + miniStarts[i] * kMiniSectorSize,
                    data.data(), data.size());
    }
    for (std::size_t i = 0; i < miniIds.size(); ++i)
        Put32(out, sectorOffset(layout.miniFatStart) + i * 4, miniIds[i]);

    // Regular streams.
    for (std::size_t i = 0; i < count; ++i) {
        const auto& data = m_streams[i].data;
        if (data.size() >= kMiniStreamCutoff)
            std::memcpy(out.data() + sectorOffset(layout.bigStart + bigStarts[i]), data.data(), data.size());
    }

    // Directory: the root entry, then one entry per stream in the order added.
    std::vector<std::uint32_t> sorted(count);
    for (std::size_t i = 0; i < count; ++i)
        sorted[i] = static_cast<std::uint32_t>(i + 1);
    std::sort(sorted.begin(), sorted.end(), [&](std::uint32_t a, std::uint32_t b) {
        return CompareNames(m_streams[a - 1].name, m_streams[b - 1].name) < 0;
    });
    std::vector<Node> nodes(count + 1);
    const int deepest = TreeDepth(count);
    const bool complete = ((std::size_t{2} << deepest) - 1) == count;
    const std::uint32_t top = BuildTree(sorted, 0, count, 0, deepest, complete, nodes);

    const std::size_t directory = sectorOffset(layout.directoryStart);
    auto writeEntry = [&](std::size_t index, const std::u16string& name, std::uint8_t type, const Node& node,
                          std::uint32_t child, std::uint32_t start, std::uint64_t size) {
        const std::size_t at = directory + index * kDirectoryEntrySize;
        for (std::size_t k = 0; k < name.size(); ++k)
            Put16(out, at + k * 2, name[k]);
        Put16(out, at + 64, static_cast<std::uint16_t>((name.size() + 1) * 2));
        out[at + 66] = type;
        out[at + 67] = node.color;
        Put32(out, at + 68, node.left);
        Put32(out, at + 72, node.right);
        Put32(out, at + 76, child);
        Put32(out, at + 116, start);
        Put64(out, at + 120, size);
    };
    writeEntry(0, u"Root Entry", EntryType::Root, Node{}, top,
               layout.miniStreamSectors ? static_cast<std::uint32_t>(layout.miniStreamStart) : kEndOfChain,
               layout.miniSectorCount * kMiniSectorSize);
    for (std::size_t i = 0; i < count; ++i) {
        const auto& data = m_streams[i].data;
        std::uint32_t start = kEndOfChain;
        if (!data.empty())
            start = static_cast<std::uint32_t>(data.size() < kMiniStreamCutoff ? miniStarts[i]
                                                                               : layout.bigStart + bigStarts[i]);
        writeEntry(i + 1, m_streams[i].name, EntryType::Stream, nodes[i + 1], kNoStream, start, data.size());
    }
    // Unused entries of the last directory sector point nowhere.
    const std::size_t slots = layout.directorySectors * kSectorSize / kDirectoryEntrySize;
    for (std::size_t i = count + 1; i < slots; ++i) {
        const std::size_t at = directory + i * kDirectoryEntrySize;
        Put32(out, at + 68, kNoStream);
        Put32(out, at + 72, kNoStream);
        Put32(out, at + 76, kNoStream);
    }
    return out;
}
