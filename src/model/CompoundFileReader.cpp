/*
 * Opens a compound file held in memory and hands out the streams of its root storage by name. The
 * constructor runs five steps that build on each other: the header gives the sector size, the FAT
 * links sectors into chains, and the directory, the mini stream and the root's stream list are
 * read through them. ReadStream then follows a stream's chain through m_fat or, for short streams,
 * m_miniFat. Damage found on the way throws CompoundFileError. After construction the members no
 * longer change, so lookups can point into m_entries.
 */
#include "model/CompoundFileReader.h"

#include "base/WholeFile.h"
#include "internal/CompoundFileFormat.h"

#include <algorithm>
#include <cstring>

using namespace CompoundFileFormat;

CompoundFileError::CompoundFileError(const std::string& reason) : ParseError("not a valid document: " + reason) {}

// The order matters: SectorData needs the sector size and count, FollowChain needs m_fat, and the
// last two steps need the root entry that ReadDirectory has checked. A throw in any step leaves no
// half-read object behind.
CompoundFileReader::CompoundFileReader(std::vector<std::uint8_t> data) : m_data(std::move(data))
{
    ReadHeader();
    ReadFat();
    ReadDirectory();
    ReadMiniStream();
    CollectRootChildren();
}

CompoundFileReader CompoundFileReader::FromFile(const std::filesystem::path& path, std::size_t limit)
{
    std::vector<std::uint8_t> data;
    if (Result read = ReadWholeFile(path.string(), limit, data); !read)
        throw CompoundFileError(read.GetMessage());
    return CompoundFileReader(std::move(data));
}

// Does no bounds check of its own; the callers pass header offsets, read after ReadHeader has
// checked the size.
std::uint32_t CompoundFileReader::Get32(std::size_t offset) const
{
    return Get32(m_data.data() + offset, 0);
}

// index counts 32-bit values, not bytes, so index 3 reads bytes 12 to 15.
std::uint32_t CompoundFileReader::Get32(const std::uint8_t* base, std::size_t index)
{
    const std::uint8_t* p = base + index * 4;
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

const std::uint8_t* CompoundFileReader::SectorData(std::uint32_t sector, std::size_t count) const
{
    // The header takes up the first sector's space, so sector 0 starts one sector in: at 512 with
    // 512-byte sectors, at 4096 with 4096-byte ones.
    const std::size_t offset = (static_cast<std::size_t>(sector) + 1) * m_sectorSize;
    if (sector >= m_sectorCount || offset + count > m_data.size())
        throw CompoundFileError("the file is cut short");
    return m_data.data() + offset;
}

void CompoundFileReader::ReadHeader()
{
    if (m_data.size() < kHeaderSize)
        throw CompoundFileError("the file is too short");
    if (std::memcmp(m_data.data(), kSignature, sizeof kSignature) != 0)
        throw CompoundFileError("not a compound file");
    const auto get16 = [this](std::size_t at) { return static_cast<unsigned>(m_data[at] | (m_data[at + 1] << 8)); };
    if (get16(28) != 0xFFFE)
        throw CompoundFileError("wrong byte order mark");
    m_majorVersion = static_cast<int>(get16(26));
    const unsigned shift = get16(30);
    // The sector size is 1 << shift: 512 bytes for version 3, 4096 for version 4. Other pairings
    // are refused.
    if (!((m_majorVersion == 3 && shift == 9) || (m_majorVersion == 4 && shift == 12)))
        throw CompoundFileError("unsupported version or sector size");
    // A shift of 6 means mini sectors of 64 bytes. ReadStream works with fixed constants, so a
    // file with other values has to be refused here.
    if (get16(32) != 6 || Get32(56) != kMiniStreamCutoff)
        throw CompoundFileError("unsupported mini stream parameters");
    m_sectorSize = std::size_t{1} << shift;
    // A version 4 sector is larger than the header checked above, and the subtraction below would
    // wrap around for a smaller file.
    if (m_data.size() < m_sectorSize)
        throw CompoundFileError("the file is too short");
    // Some writers cut the last sector short: it counts, but only the bytes
    // present can be read.
    m_sectorCount = (m_data.size() - m_sectorSize + m_sectorSize - 1) / m_sectorSize;
}

void CompoundFileReader::ReadFat()
{
    const std::uint32_t fatCount = Get32(44);
    // Also bounds the reserve calls below, which would otherwise take their size from an unchecked
    // number.
    if (fatCount > m_sectorCount)
        throw CompoundFileError("more FAT sectors than the file holds");
    std::vector<std::uint32_t> fatSectors;
    fatSectors.reserve(fatCount);
    // The header lists the first FAT sectors itself; a larger file lists the rest in a chain of
    // DIFAT sectors.
    for (std::size_t i = 0; i < kHeaderDifatCount && fatSectors.size() < fatCount; ++i)
        fatSectors.push_back(Get32(76 + i * 4));

    const std::size_t idsPerSector = m_sectorSize / 4;
    std::vector<bool> seen(m_sectorCount, false);
    std::uint32_t difat = Get32(68);
    while (fatSectors.size() < fatCount) {
        if (difat >= m_sectorCount)
            throw CompoundFileError("DIFAT chain leaves the file");
        // Without this a chain that returns to an earlier sector would keep adding the same
        // numbers until fatCount was reached.
        if (seen[difat])
            throw CompoundFileError("DIFAT chain loops");
        seen[difat] = true;
        const std::uint8_t* ids = SectorData(difat, m_sectorSize);
        // The last slot of a DIFAT sector is the number of the next one, not a FAT sector: 127
        // numbers and one link in a 512-byte sector.
        for (std::size_t i = 0; i + 1 < idsPerSector && fatSectors.size() < fatCount; ++i)
            fatSectors.push_back(Get32(ids, i));
        difat = Get32(ids, idsPerSector - 1);
    }

    m_fat.reserve(static_cast<std::size_t>(fatCount) * idsPerSector);
    // The FAT sectors are joined in list order, so m_fat[n] is the sector that follows sector n in
    // its chain.
    for (std::uint32_t sector : fatSectors) {
        if (sector >= m_sectorCount)
            throw CompoundFileError("FAT sector outside the file");
        const std::uint8_t* ids = SectorData(sector, m_sectorSize);
        for (std::size_t i = 0; i < idsPerSector; ++i)
            m_fat.push_back(Get32(ids, i));
    }
}

// Collects the sector numbers from start up to the end mark; a start that is the end mark gives an
// empty chain. The same walk serves sectors with m_fat and mini sectors with m_miniFat, limit
// being the number of units that exist. what names the chain in the messages.
std::vector<std::uint32_t> CompoundFileReader::FollowChain(std::uint32_t start, const std::vector<std::uint32_t>& table,
                                                           std::size_t limit, const char* what) const
{
    std::vector<std::uint32_t> chain;
    std::vector<bool> seen(limit, false);
    for (std::uint32_t sector = start; sector != kEndOfChain; sector = table[sector]) {
        // Both bounds are needed: the table can be longer than the file, or too short to cover it.
        // The test comes before seen and table are indexed.
        if (sector >= limit || sector >= table.size())
            throw CompoundFileError(std::string(what) + " chain leaves the file");
        if (seen[sector])
            throw CompoundFileError(std::string(what) + " chain loops");
        seen[sector] = true;
        chain.push_back(sector);
    }
    return chain;
}

void CompoundFileReader::ReadDirectory()
{
    const auto chain = FollowChain(Get32(48), m_fat, m_sectorCount, "directory");
    const std::size_t perSector = m_sectorSize / kDirectoryEntrySize;
    m_entries.reserve(chain.size() * perSector);
    for (std::uint32_t sector : chain) {
        for (std::size_t k = 0; k < perSector; ++k) {
            const std::uint8_t* p = SectorData(sector, m_sectorSize) + k * kDirectoryEntrySize;
            Entry entry;
            // The length at offset 64 is in bytes and counts the closing zero. It is capped at 64,
            // the size of the name field, so that a larger number cannot pull the bytes after it
            // into the name.
            const std::size_t nameBytes = std::min<std::size_t>(p[64] | (p[65] << 8), 64);
            for (std::size_t i = 0; i + 1 < nameBytes; i += 2) {
                const char16_t unit = static_cast<char16_t>(p[i] | (p[i + 1] << 8));
                if (unit == 0)
                    break;
                entry.name.push_back(unit);
            }
            entry.type = p[66];
            entry.left = Get32(p + 68, 0);
            entry.right = Get32(p + 72, 0);
            entry.child = Get32(p + 76, 0);
            entry.start = Get32(p + 116, 0);
            entry.size = Get32(p + 120, 0);
            // Version 3 files may leave garbage in the high half of the size.
            if (m_majorVersion == 4)
                entry.size |= static_cast<std::uint64_t>(Get32(p + 124, 0)) << 32;
            m_entries.push_back(std::move(entry));
        }
    }
    // Later steps take entry 0 as the root without asking again.
    if (m_entries.empty() || m_entries[0].type != EntryType::Root)
        throw CompoundFileError("no root entry");
}

// The root entry's own chain holds the mini stream, the pool that short streams are cut from; the
// mini FAT links its 64-byte pieces. With an empty pool both stay empty, and a non-empty short
// stream then fails in ReadStream.
void CompoundFileReader::ReadMiniStream()
{
    const Entry& root = m_entries[0];
    if (root.size == 0)
        return;
    const auto chain = FollowChain(root.start, m_fat, m_sectorCount, "mini stream");
    // Checked before the reserve, so the declared size cannot ask for more memory than the chain
    // can fill.
    if (root.size > chain.size() * m_sectorSize)
        throw CompoundFileError("mini stream larger than its sectors");
    m_miniStream.reserve(root.size);
    for (std::uint32_t sector : chain) {
        // The last sector is usually used in part: 700 bytes in 512-byte sectors are taken as 512
        // and 188.
        const std::size_t take = std::min<std::size_t>(m_sectorSize, root.size - m_miniStream.size());
        const std::uint8_t* bytes = SectorData(sector, take);
        m_miniStream.insert(m_miniStream.end(), bytes, bytes + take);
        if (m_miniStream.size() == root.size)
            break;
    }
    const std::uint32_t miniFatStart = Get32(60);
    if (miniFatStart == kEndOfChain)
        return;
    const auto miniFatChain = FollowChain(miniFatStart, m_fat, m_sectorCount, "mini FAT");
    m_miniFat.reserve(miniFatChain.size() * m_sectorSize / 4);
    for (std::uint32_t sector : miniFatChain) {
        const std::uint8_t* ids = SectorData(sector, m_sectorSize);
        for (std::size_t i = 0; i < m_sectorSize / 4; ++i)
            m_miniFat.push_back(Get32(ids, i));
    }
}

// Gathers the streams that lie directly in the root. A storage is passed through for its siblings
// but not listed, and its child link is not followed, so streams inside it stay out.
void CompoundFileReader::CollectRootChildren()
{
    // In-order walk of the root's sibling tree without recursion, so a
    // degenerate tree of many entries cannot exhaust the stack.
    std::vector<bool> seen(m_entries.size(), false);
    std::vector<std::uint32_t> pending;
    // Goes down the left links and stacks the entries on the way. Marking an entry when it is
    // reached, not when it is popped, catches a link back to one that is still pending.
    auto descend = [&](std::uint32_t id) {
        while (id != kNoStream) {
            if (id >= m_entries.size())
                throw CompoundFileError("directory entry outside the directory");
            if (seen[id])
                throw CompoundFileError("directory tree loops");
            seen[id] = true;
            const Entry& entry = m_entries[id];
            if (entry.type != EntryType::Stream && entry.type != EntryType::Storage)
                throw CompoundFileError("directory tree names an unused entry");
            pending.push_back(id);
            id = entry.left;
        }
    };
    // Marks the root as visited, so a link back to it counts as a loop.
    seen[0] = true;
    descend(m_entries[0].child);
    while (!pending.empty()) {
        const std::uint32_t id = pending.back();
        pending.pop_back();
        if (m_entries[id].type == EntryType::Stream)
            m_rootChildren.push_back(id);
        // The left side is done once an entry is popped, so its right side comes next, before the
        // parents still on the stack.
        descend(m_entries[id].right);
    }
}

std::vector<std::string> CompoundFileReader::GetStreamNames() const
{
    std::vector<std::string> names;
    for (std::uint32_t id : m_rootChildren)
        names.push_back(ToUtf8(m_entries[id].name));
    return names;
}

// Returns the first match in tree order, or nullptr. The pointer goes into m_entries and lasts as
// long as the reader keeps that vector.
const CompoundFileReader::Entry* CompoundFileReader::FindStream(const std::string& name) const
{
    const std::u16string wide = ToUtf16(name);
    for (std::uint32_t id : m_rootChildren) {
        if (CompareNames(m_entries[id].name, wide) == 0)
            return &m_entries[id];
    }
    return nullptr;
}

bool CompoundFileReader::HasStream(const std::string& name) const
{
    return FindStream(name) != nullptr;
}

std::vector<std::uint8_t> CompoundFileReader::ReadStream(const std::string& name) const
{
    const Entry* entry = FindStream(name);
    if (entry == nullptr)
        throw CompoundFileError("no stream " + name);
    std::vector<std::uint8_t> bytes;
    if (entry->size == 0)
        return bytes;
    // The size alone decides where the bytes lie: below the cutoff, start is a mini sector number,
    // otherwise a normal sector number.
    if (entry->size < kMiniStreamCutoff) {
        // Rounded up, so a last piece that is not full still counts: 200 bytes make 4 mini
        // sectors, the last with 8 bytes.
        const std::size_t miniCount = (m_miniStream.size() + kMiniSectorSize - 1) / kMiniSectorSize;
        const auto chain = FollowChain(entry->start, m_miniFat, miniCount, "mini sector");
        if (entry->size > chain.size() * kMiniSectorSize)
            throw CompoundFileError("stream " + name + " larger than its sectors");
        bytes.reserve(entry->size);
        for (std::uint32_t sector : chain) {
            const std::size_t from = sector * kMiniSectorSize;
            // The smallest of a whole mini sector, what the stream still lacks and what the mini
            // stream still holds. A stream of 100 bytes takes 64 and then 36. from lies inside the
            // mini stream because FollowChain has held sector below miniCount.
            const std::size_t take =
                std::min<std::size_t>({kMiniSectorSize, entry->size - bytes.size(), m_miniStream.size() - from});
            bytes.insert(bytes.end(), m_miniStream.begin() + from, m_miniStream.begin() + from + take);
        }
    } else {
        const auto chain = FollowChain(entry->start, m_fat, m_sectorCount, "stream");
        if (entry->size > chain.size() * m_sectorSize)
            throw CompoundFileError("stream " + name + " larger than its sectors");
        bytes.reserve(entry->size);
        for (std::uint32_t sector : chain) {
            // Becomes 0 once the stream is complete, so further sectors in a chain that is too
            // long add nothing.
            const std::size_t take = std::min<std::size_t>(m_sectorSize, entry->size - bytes.size());
            const std::uint8_t* data = SectorData(sector, take);
            bytes.insert(bytes.end(), data, data + take);
        }
    }
    // The chain may have enough sectors and still give too few bytes, when it passes through the
    // partly filled last mini sector.
    if (bytes.size() != entry->size)
        throw CompoundFileError("stream " + name + " is cut short");
    return bytes;
}
