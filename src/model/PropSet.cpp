/*
 * Reads and writes the outer frame of a property-set stream: a fixed header, a table of format
 * identifiers and offsets, then the sections, whose bytes CPropSection handles. Writing serialises
 * the sections first, because the table needs their sizes. Reading checks the header and the
 * section count before it follows any offset, and limits what all sections together may keep.
 */
#include "model/PropSet.h"

#include "base/Format.h"

#include <algorithm>

namespace {

// Byte order and format words of 2 bytes each, a 4-byte OS version, a 16-byte class id and a
// 4-byte section count.
constexpr std::size_t kHeaderSize = 28;
// A 16-byte format identifier and a 4-byte offset.
constexpr std::size_t kSectionEntrySize = 20;
constexpr std::uint32_t kMaxSections = 16;

void Append16(std::vector<std::uint8_t>& out, std::uint16_t value)
{
    out.push_back(static_cast<std::uint8_t>(value));
    out.push_back(static_cast<std::uint8_t>(value >> 8));
}

void Append32(std::vector<std::uint8_t>& out, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

// The bytes a section's values and names keep.
std::size_t ValueBytes(const CPropSection& section)
{
    // Leaves out tables, type words and length fields, so for sections that do not overlap the sum
    // stays below the stream's size.
    std::size_t bytes = section.GetName().size();
    for (const CPropValue& value : section.GetProperties())
        bytes += value.data.size();
    for (const auto& entry : section.GetDictionary())
        bytes += entry.second.size();
    return bytes;
}

std::uint32_t Read32(std::span<const std::uint8_t> bytes, std::size_t at)
{
    if (at > bytes.size() || bytes.size() - at < 4)
        throw CPropSetException("property set cut short");
    return bytes[at] | (bytes[at + 1] << 8) | (bytes[at + 2] << 16) | (static_cast<std::uint32_t>(bytes[at + 3]) << 24);
}

} // namespace

// Returns the first match or null. The pointer leads into m_sections and lasts only until that
// list changes.
CPropSection* CPropSet::FindSection(const FormatId& formatId)
{
    for (CPropSection& section : m_sections) {
        if (section.GetFormatId() == formatId)
            return &section;
    }
    return nullptr;
}

const CPropSection* CPropSet::FindSection(const FormatId& formatId) const
{
    // Casting const away is harmless, because the other overload only reads and its result becomes
    // const again here.
    return const_cast<CPropSet*>(this)->FindSection(formatId);
}

std::vector<std::uint8_t> CPropSet::Serialize()
{
    std::vector<std::vector<std::uint8_t>> bodies;
    // This may add a dictionary entry to a section, which is why Serialize is not const.
    for (CPropSection& section : m_sections)
        bodies.push_back(section.Serialize());

    std::vector<std::uint8_t> out;
    Append16(out, 0xFFFE);
    Append16(out, 0);
    Append32(out, kOsVersion);
    out.insert(out.end(), m_classId.begin(), m_classId.end());
    Append32(out, static_cast<std::uint32_t>(m_sections.size()));

    // The first section follows the table: at 28 + 20 = 48 with one section, at 68 with two.
    std::size_t offset = kHeaderSize + kSectionEntrySize * m_sections.size();
    for (std::size_t i = 0; i < m_sections.size(); ++i) {
        const FormatId& id = m_sections[i].GetFormatId();
        out.insert(out.end(), id.begin(), id.end());
        Append32(out, static_cast<std::uint32_t>(offset));
        // A 70-byte body advances the offset by 72, so a second section behind one at 68 starts at
        // 140.
        offset += (bodies[i].size() + 3) / 4 * 4; // a following section starts aligned
    }
    for (const auto& body : bodies) {
        out.insert(out.end(), body.begin(), body.end());
        // Must round exactly as the offsets above did, or the table would point beside the
        // sections. The last body gets no fill bytes.
        if (&body != &bodies.back())
            out.resize((out.size() + 3) / 4 * 4, 0);
    }
    return out;
}

CPropSet CPropSet::Parse(std::span<const std::uint8_t> stream)
{
    // Covers the fixed reads and the copy below, and keeps the subtraction in the section count
    // test from wrapping.
    if (stream.size() < kHeaderSize)
        throw CPropSetException("property set header cut short");
    CPropSet set;
    set.m_osVersion = Read32(stream, 4);
    std::copy(stream.begin() + 8, stream.begin() + 24, set.m_classId.begin());
    const std::uint32_t count = Read32(stream, 24);
    // A 68-byte stream has room for (68 - 28) / 20 = 2 table entries.
    if (count > (stream.size() - kHeaderSize) / kSectionEntrySize)
        throw CPropSetException("section table larger than the stream");
    // A summary has one or two sections; each one read may take as much as
    // the stream holds, so their number stays small.
    if (count > kMaxSections)
        throw InputLimitError(Format("a property set claims %u sections; at most %u are read", count, kMaxSections));
    std::size_t taken = 0;
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::size_t entry = kHeaderSize + i * kSectionEntrySize;
        FormatId formatId;
        std::copy(stream.begin() + static_cast<std::ptrdiff_t>(entry),
                  stream.begin() + static_cast<std::ptrdiff_t>(entry + 16), formatId.begin());
        // Section offsets count from the start of the stream, so the whole stream is passed on.
        set.m_sections.push_back(CPropSection::Parse(stream, Read32(stream, entry + 16), formatId));
        // Sections pointing at the same bytes would take the stream once each.
        taken += ValueBytes(set.m_sections.back());
        // Tested after each section, so reading stops at the first one that takes the total over
        // the limit.
        if (taken > stream.size())
            throw InputLimitError("the property set's sections overlap: they add up to more than its stream holds");
    }
    return set;
}
