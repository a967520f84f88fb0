/*
 * Builds the whole file in memory in two passes: the streams' sizes first fix a sector for every
 * part, then separate writers fill one zeroed buffer at absolute offsets. The layout is the only
 * thing the writers share; their regions do not overlap, so their order is free, but planning must
 * come first. A stream's position in the list ties the parts together: it selects its start in the
 * layout and, plus one, its directory entry id. Adding streams only collects data, and building
 * leaves it unchanged.
 */
#include "model/CompoundFileWriter.h"

#include "internal/CompoundFileFormat.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

using namespace CompoundFileFormat;
using NamedStream = CompoundFileWriter::Stream;
using Bytes = std::vector<std::uint8_t>;

namespace {

constexpr std::size_t kSectorSize = 512;
// 512 / 4 = 128 sector ids of 32 bits fit in one sector of the FAT, mini FAT or DIFAT.
constexpr std::size_t kIdsPerSector = kSectorSize / 4;

// Rounds up: 513 bytes in units of 512 give 1024 / 512 = 2, and 0 bytes give 0.
std::size_t SectorsFor(std::size_t bytes, std::size_t unit)
{
    return (bytes + unit - 1) / unit;
}

// An empty stream is neither mini nor regular, so it takes no sector and no chain; WriteDirectory
// gives it an end-of-chain start.
bool IsMini(const NamedStream& stream)
{
    return !stream.data.empty() && stream.data.size() < kMiniStreamCutoff;
}

bool IsRegular(const NamedStream& stream)
{
    return stream.data.size() >= kMiniStreamCutoff;
}

void Put16(Bytes& out, std::size_t at, std::uint16_t value)
{
    out[at] = static_cast<std::uint8_t>(value);
    out[at + 1] = static_cast<std::uint8_t>(value >> 8);
}

// Takes a std::size_t so that sector numbers need no cast at each call; only the low 32 bits are
// stored.
void Put32(Bytes& out, std::size_t at, std::size_t value)
{
    for (int i = 0; i < 4; ++i)
        out[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

void Put64(Bytes& out, std::size_t at, std::uint64_t value)
{
    Put32(out, at, static_cast<std::uint32_t>(value));
    Put32(out, at + 4, static_cast<std::uint32_t>(value >> 32));
}

// Sectors are numbered from the end of the header, so sector 0 is the first one after it.
std::size_t SectorOffset(std::size_t sector)
{
    return kHeaderSize + sector * kSectorSize;
}

// Where every part of the file goes, in sectors: FAT, DIFAT, directory, mini
// FAT, mini stream, then the regular streams. start[i] is stream i's first
// mini sector or regular sector.
struct Layout {
    std::size_t fatSectors = 0, difatSectors = 0;
    std::size_t directoryStart = 0, directorySectors = 0;
    std::size_t miniFatStart = 0, miniFatSectors = 0;
    // miniSectorCount is in mini sectors of 64 bytes, unlike the other counts here; eight of them
    // fill one sector of the mini stream.
    std::size_t miniStreamStart = 0, miniStreamSectors = 0, miniSectorCount = 0;
    std::size_t totalSectors = 0;
    std::vector<std::size_t> start;
};

Layout PlanLayout(const std::vector<NamedStream>& streams)
{
    Layout layout;
    layout.start.assign(streams.size(), 0);
    // The extra entry is the root. Four streams need 5 entries of 128 bytes, 640 bytes, hence 2
    // sectors.
    layout.directorySectors = SectorsFor((streams.size() + 1) * kDirectoryEntrySize, kSectorSize);
    std::size_t regularSectors = 0;
    for (std::size_t i = 0; i < streams.size(); ++i) {
        if (IsMini(streams[i])) {
            // Relative to the mini stream, which is how the mini FAT and the directory number mini
            // sectors, so this value is final.
            layout.start[i] = layout.miniSectorCount;
            layout.miniSectorCount += SectorsFor(streams[i].data.size(), kMiniSectorSize);
        } else if (IsRegular(streams[i])) {
            // Counted from the first regular sector for now; the loop further down adds
            // regularStart once the sizes of all earlier parts are known.
            layout.start[i] = regularSectors;
            regularSectors += SectorsFor(streams[i].data.size(), kSectorSize);
        }
    }
    layout.miniFatSectors = SectorsFor(layout.miniSectorCount, kIdsPerSector);
    layout.miniStreamSectors = SectorsFor(layout.miniSectorCount * kMiniSectorSize, kSectorSize);
    const std::size_t dataSectors =
        layout.directorySectors + layout.miniFatSectors + layout.miniStreamSectors + regularSectors;

    // The FAT must also map its own sectors and the DIFAT's.
    for (std::size_t fat = 1;;) {
        // The header lists the first 109 FAT sectors. From the 110th on, DIFAT sectors are needed,
        // each with 127 numbers and one slot for the link to the next.
        const std::size_t difat = fat > kHeaderDifatCount ? SectorsFor(fat - kHeaderDifatCount, kIdsPerSector - 1) : 0;
        // Adding FAT sectors can itself call for more, so the count is raised until it covers
        // itself. With 128 data sectors, fat = 1 needs 129 ids, hence 2 sectors; fat = 2 needs 130
        // ids, still 2, and the loop ends. Starting at 1 and only going up finds the smallest
        // count that fits.
        const std::size_t needed = SectorsFor(dataSectors + fat + difat, kIdsPerSector);
        if (needed <= fat) {
            layout.fatSectors = fat;
            layout.difatSectors = difat;
            break;
        }
        fat = needed;
    }
    // The FAT starts at sector 0 with the DIFAT right behind it; WriteFat, WriteHeader and
    // WriteDifat rely on this without a start field.
    layout.directoryStart = layout.fatSectors + layout.difatSectors;
    layout.miniFatStart = layout.directoryStart + layout.directorySectors;
    layout.miniStreamStart = layout.miniFatStart + layout.miniFatSectors;
    const std::size_t regularStart = layout.miniStreamStart + layout.miniStreamSectors;
    for (std::size_t i = 0; i < streams.size(); ++i) {
        if (IsRegular(streams[i]))
            layout.start[i] += regularStart;
    }
    layout.totalSectors = regularStart + regularSectors;
    return layout;
}

// Links length consecutive ids from first into one chain of a FAT or mini FAT.
void Chain(std::vector<std::uint32_t>& table, std::size_t first, std::size_t length)
{
    // With first 5 and length 3, entries 5, 6 and 7 become 6, 7 and end of chain. A length of 0
    // writes nothing, so absent parts need no test by the caller.
    for (std::size_t i = 0; i < length; ++i)
        table[first + i] = i + 1 < length ? static_cast<std::uint32_t>(first + i + 1) : kEndOfChain;
}

void WriteFat(Bytes& out, const Layout& layout, const std::vector<NamedStream>& streams)
{
    // Everything starts as free, which leaves the right mark on the ids of the last FAT sector
    // that lie beyond the end of the file.
    std::vector<std::uint32_t> fat(layout.fatSectors * kIdsPerSector, kFreeSector);
    // FAT and DIFAT sectors carry marks instead of chains: readers find them through the header
    // and the DIFAT, not by following the FAT.
    std::fill_n(fat.begin(), layout.fatSectors, kFatSector);
    std::fill_n(fat.begin() + static_cast<std::ptrdiff_t>(layout.fatSectors), layout.difatSectors, kDifatSector);
    Chain(fat, layout.directoryStart, layout.directorySectors);
    Chain(fat, layout.miniFatStart, layout.miniFatSectors);
    Chain(fat, layout.miniStreamStart, layout.miniStreamSectors);
    for (std::size_t i = 0; i < streams.size(); ++i) {
        if (IsRegular(streams[i]))
            Chain(fat, layout.start[i], SectorsFor(streams[i].data.size(), kSectorSize));
    }
    // The FAT's sectors are consecutive from sector 0, so the table goes out as one run.
    for (std::size_t i = 0; i < fat.size(); ++i)
        Put32(out, SectorOffset(0) + i * 4, fat[i]);
}

// Fields not set here stay zero from the buffer, among them the directory sector count at offset
// 40, which must be zero in version 3.
void WriteHeader(Bytes& out, const Layout& layout)
{
    std::memcpy(out.data(), kSignature, sizeof kSignature);
    Put16(out, 24, 0x003E); // minor version
    Put16(out, 26, 3);      // major version: 512-byte sectors
    Put16(out, 28, 0xFFFE); // byte order
    // The shifts must agree with the sizes used for the layout: 1 << 9 is 512 and, below, 1 << 6
    // is 64.
    Put16(out, 30, 9);      // sector shift
    Put16(out, 32, 6);      // mini sector shift
    Put32(out, 44, layout.fatSectors);
    Put32(out, 48, layout.directoryStart);
    Put32(out, 56, kMiniStreamCutoff);
    // An absent part needs the end-of-chain mark, since 0 would name a real sector, the first of
    // the FAT. The DIFAT start below follows the same rule.
    Put32(out, 60, layout.miniFatSectors ? layout.miniFatStart : kEndOfChain);
    Put32(out, 64, layout.miniFatSectors);
    Put32(out, 68, layout.difatSectors ? layout.fatSectors : kEndOfChain);
    Put32(out, 72, layout.difatSectors);
    // FAT sector i sits at sector i, so the list is simply 0, 1, 2 and so on, with the unused
    // slots marked free.
    for (std::size_t i = 0; i < kHeaderDifatCount; ++i)
        Put32(out, 76 + i * 4, i < layout.fatSectors ? i : kFreeSector);
}

// DIFAT sectors: 127 FAT sector numbers each, then the next DIFAT sector.
void WriteDifat(Bytes& out, const Layout& layout)
{
    for (std::size_t d = 0; d < layout.difatSectors; ++d) {
        const std::size_t base = SectorOffset(layout.fatSectors + d);
        for (std::size_t i = 0; i + 1 < kIdsPerSector; ++i) {
            // Continues where the header or the previous DIFAT sector stopped: the first slot of
            // the second DIFAT sector (d = 1) holds 109 + 127 = 236.
            const std::size_t fatIndex = kHeaderDifatCount + d * (kIdsPerSector - 1) + i;
            Put32(out, base + i * 4, fatIndex < layout.fatSectors ? fatIndex : kFreeSector);
        }
        const bool last = d + 1 == layout.difatSectors;
        Put32(out, base + (kIdsPerSector - 1) * 4, last ? kEndOfChain : layout.fatSectors + d + 1);
    }
}

// Copies the contents and builds the mini FAT on the way. The rest of a stream's last sector keeps
// the buffer's zeros.
void WriteStreamData(Bytes& out, const Layout& layout, const std::vector<NamedStream>& streams)
{
    std::vector<std::uint32_t> miniFat(layout.miniFatSectors * kIdsPerSector, kFreeSector);
    for (std::size_t i = 0; i < streams.size(); ++i) {
        const Bytes& data = streams[i].data;
        if (IsMini(streams[i])) {
            Chain(miniFat, layout.start[i], SectorsFor(data.size(), kMiniSectorSize));
            // The mini stream's sectors are consecutive, so a mini sector's place is a plain
            // offset: start 10 lies 640 bytes into the mini stream.
            const std::size_t at = SectorOffset(layout.miniStreamStart) + layout.start[i] * kMiniSectorSize;
            std::memcpy(out.data() + at, data.data(), data.size());
        } else if (IsRegular(streams[i])) {
            // PlanLayout has already turned a regular stream's start into an absolute sector
            // number.
            std::memcpy(out.data() + SectorOffset(layout.start[i]), data.data(), data.size());
        }
    }
    for (std::size_t i = 0; i < miniFat.size(); ++i)
        Put32(out, SectorOffset(layout.miniFatStart) + i * 4, miniFat[i]);
}

// A directory node of the sibling tree.
struct Node {
    // Links are directory entry ids, not positions in the sorted order; kNoStream means no child
    // on that side.
    std::uint32_t left = kNoStream;
    std::uint32_t right = kNoStream;
    std::uint8_t color = Black;
};

// Builds a balanced tree over sorted[first, last) and returns its root. Nodes
// on the deepest level of an incomplete tree are red, all others black, so
// every path from the root has the same number of black nodes.
std::uint32_t BuildTree(const std::vector<std::uint32_t>& sorted, std::size_t first, std::size_t last, int depth,
                        int redDepth, std::vector<Node>& nodes)
{
    if (first >= last)
        return kNoStream;
    // The halves differ by at most one node, so every level above the deepest is full; the
    // colouring depends on that. Four nodes split into two on the left and one on the right, which
    // leaves a single node at depth 2, the red one.
    const std::size_t middle = first + (last - first) / 2;
    const std::uint32_t id = sorted[middle];
    nodes[id].left = BuildTree(sorted, first, middle, depth + 1, redDepth, nodes);
    nodes[id].right = BuildTree(sorted, middle + 1, last, depth + 1, redDepth, nodes);
    // A redDepth of -1 matches no depth and leaves the whole tree black.
    nodes[id].color = depth == redDepth ? Red : Black;
    return id;
}

// The sibling tree of the root's streams (entries 1..n); returns its root.
std::uint32_t BuildSiblingTree(const std::vector<NamedStream>& streams, std::vector<Node>& nodes)
{
    const std::size_t count = streams.size();
    std::vector<std::uint32_t> sorted(count);
    for (std::size_t i = 0; i < count; ++i)
        sorted[i] = static_cast<std::uint32_t>(i + 1);
    // Only the ids are sorted; the entries keep the order in which they were added. Readers search
    // the tree by name, so links in any other order would hide streams from them.
    std::sort(sorted.begin(), sorted.end(), [&](std::uint32_t a, std::uint32_t b) {
        return CompareNames(streams[a - 1].name, streams[b - 1].name) < 0;
    });
    int deepest = 0; // depth of the last level of a balanced tree of count nodes
    // A tree with deepest level d holds up to 2^(d+1) - 1 nodes: for 4 streams the limits 1 and 3
    // are too small and 7 fits, so deepest is 2.
    while ((std::size_t{2} << deepest) - 1 < count)
        ++deepest;
    // Three streams fill levels 0 and 1 exactly, so no node is red. With no streams the range is
    // empty and BuildTree returns kNoStream.
    const bool complete = (std::size_t{2} << deepest) - 1 == count;
    return BuildTree(sorted, 0, count, 0, complete ? -1 : deepest, nodes);
}

// The name may have at most 31 units: with its zero it then fills the 64 bytes before the length
// field. The terminating zero, the class id and the times are left to the zeroed buffer.
void WriteEntry(Bytes& out, std::size_t at, const std::u16string& name, std::uint8_t type, const Node& node,
                std::uint32_t child, std::size_t start, std::uint64_t size)
{
    for (std::size_t k = 0; k < name.size(); ++k)
        Put16(out, at + k * 2, name[k]);
    // The length is in bytes and includes the terminating zero: the 10 units of "Root Entry" give
    // 22.
    Put16(out, at + 64, static_cast<std::uint16_t>((name.size() + 1) * 2));
    out[at + 66] = type;
    out[at + 67] = node.color;
    Put32(out, at + 68, node.left);
    Put32(out, at + 72, node.right);
    Put32(out, at + 76, child);
    Put32(out, at + 116, start);
    Put64(out, at + 120, size);
}

// The root entry, then one entry per stream in the order added; unused
// entries of the last directory sector point nowhere.
void WriteDirectory(Bytes& out, const Layout& layout, const std::vector<NamedStream>& streams)
{
    // One node per directory entry, so that ids serve as indexes; nodes[0] belongs to the root,
    // which has no siblings, and stays unused.
    std::vector<Node> nodes(streams.size() + 1);
    const std::uint32_t top = BuildSiblingTree(streams, nodes);
    const std::size_t directory = SectorOffset(layout.directoryStart);
    // The root entry's start and size describe the mini stream. The size covers whole mini
    // sectors, so a single 10-byte stream makes it 64.
    WriteEntry(out, directory, u"Root Entry", EntryType::Root, Node{}, top,
               layout.miniStreamSectors ? layout.miniStreamStart : kEndOfChain,
               layout.miniSectorCount * kMiniSectorSize);
    for (std::size_t i = 0; i < streams.size(); ++i) {
        const std::size_t start = streams[i].data.empty() ? kEndOfChain : layout.start[i];
        WriteEntry(out, directory + (i + 1) * kDirectoryEntrySize, streams[i].name, EntryType::Stream, nodes[i + 1],
                   kNoStream, start, streams[i].data.size());
    }
    const std::size_t slots = layout.directorySectors * kSectorSize / kDirectoryEntrySize;
    // Zeros in these three links would refer to entry 0, the root. With 4 streams, 2 sectors have
    // 8 slots and entries 5 to 7 are filled here.
    for (std::size_t i = streams.size() + 1; i < slots; ++i) {
        for (std::size_t field : {68, 72, 76})
            Put32(out, directory + i * kDirectoryEntrySize + field, kNoStream);
    }
}

} // namespace

void CompoundFileWriter::AddStream(const std::string& name, std::vector<std::uint8_t> data)
{
    std::u16string wide = ToUtf16(name);
    // Checked before m_streams is touched, so a rejected name leaves the writer as it was.
    if (wide.empty() || wide.size() > kMaxNameUnits)
        throw std::invalid_argument("stream name must have 1 to 31 characters");
    // A replaced stream keeps its position and its first spelling. Because equal names never occur
    // twice, the sibling tree has a strict order.
    for (NamedStream& stream : m_streams) {
        if (CompareNames(stream.name, wide) == 0) {
            stream.data = std::move(data);
            return;
        }
    }
    m_streams.push_back({std::move(wide), std::move(data)});
}

std::vector<std::uint8_t> CompoundFileWriter::Build() const
{
    const Layout layout = PlanLayout(m_streams);
    // The offset just past the last sector is the file size. The zero fill is needed, since the
    // writers skip padding and unused fields.
    Bytes out(SectorOffset(layout.totalSectors), 0);
    WriteHeader(out, layout);
    WriteFat(out, layout, m_streams);
    WriteDifat(out, layout);
    WriteStreamData(out, layout, m_streams);
    WriteDirectory(out, layout, m_streams);
    return out;
}
