/*
 * Holds one section of a property set and converts it to and from bytes. Values stay as raw
 * little-endian bytes with a type code; the typed setters and getters translate at the edge, so
 * values of types without a getter still survive reading and writing. Reading puts the dictionary
 * into its own members, and writing adds property 0 to the list to stand for it. The dictionary
 * must stay last, because it is written without fill bytes. Reads from the stream are
 * bounds-checked and claimed counts are capped, with exceptions on failure.
 */
#include "model/PropSection.h"

#include "base/Format.h"

#include <algorithm>
#include <cctype>

namespace {

// Far more than any summary holds (the program writes about twenty).
constexpr std::uint32_t kMaxProperties = 1024;
// Tested against the claimed count before any entry is read; the entry that names the section
// counts too.
constexpr std::uint32_t kMaxDictionaryEntries = 1024;

std::uint32_t Read32(std::span<const std::uint8_t> bytes, std::size_t at)
{
    // Comparing at first keeps the subtraction from wrapping below zero, and at + 4 is never
    // formed, so a huge offset cannot wrap round to a small one.
    if (at > bytes.size() || bytes.size() - at < 4)
        throw CPropSetException("property set cut short");
    // The top byte is made unsigned before the shift; as a promoted int, a value of 0x80 or more
    // would run into the sign bit.
    return bytes[at] | (bytes[at + 1] << 8) | (bytes[at + 2] << 16) | (static_cast<std::uint32_t>(bytes[at + 3]) << 24);
}

void Append32(std::vector<std::uint8_t>& out, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

// Overwrites four bytes that must already exist; Serialize uses it to fill in sizes and offsets it
// learns later.
void Put32(std::vector<std::uint8_t>& out, std::size_t at, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

// Bytes of one element of a type, starting at `at`; nullopt for a type we do not keep.
std::optional<std::size_t> ElementSize(std::uint32_t type, std::span<const std::uint8_t> bytes, std::size_t at)
{
    // Sizes with a length prefix are only what the stream claims; the callers compare them with
    // the bytes left.
    switch (type) {
    case 0:
        return 0;
    case 2:
    case 11:
        return 2;
    case 3:
    case 4:
        return 4;
    case 5:
    case 6:
    case 7:
    case 20:
    case 64:
        return 8;
    case 72:
        return 16;
    // This count is in 16-bit units: a count of 5 gives 4 + 10 = 14 bytes. The counted types below
    // count bytes.
    case 31:
        return 4 + std::size_t{Read32(bytes, at)} * 2;
    default:
        if (type == 8 || type == 30 || (type >= 65 && type <= 71) || (type >= 73 && type <= 75))
            return 4 + std::size_t{Read32(bytes, at)};
        return std::nullopt;
    }
}

// Bytes of a whole value of the type at `at` (without the type word).
std::optional<std::size_t> ValueSize(std::uint32_t type, std::span<const std::uint8_t> bytes, std::size_t at)
{
    // Without the vector flag the value is a single element, and Parse checks that its size fits.
    if ((type & PropType::VectorFlag) == 0)
        return ElementSize(type, bytes, at);
    const std::uint32_t element = type & ~PropType::VectorFlag;
    const std::uint32_t count = Read32(bytes, at);
    // Starts with the 4 bytes of the element count; a vector of three I2 values comes to 4 + 3 * 2
    // = 10.
    std::size_t size = 4;
    for (std::uint32_t i = 0; i < count; ++i) {
        const auto one = ElementSize(element, bytes, at + size);
        if (!one)
            return std::nullopt;
        // Without this exit a claimed count in the billions would keep the loop running without
        // ever reaching the end of the stream.
        if (*one == 0)
            break; // elements without bytes: nothing more to walk
        size += *one;
        // Tested after each element, so the next ElementSize call starts inside the stream or at
        // its end. The subtraction cannot wrap, since reading the count proved that at lies within
        // the stream.
        if (size > bytes.size() - at)
            throw CPropSetException("property value cut short");
    }
    return size;
}

} // namespace

void CPropSection::SetProperty(std::uint32_t id, std::uint32_t type, std::vector<std::uint8_t> data)
{
    for (CPropValue& value : m_properties) {
        if (value.id == id) {
            value.type = type;
            value.data = std::move(data);
            return;
        }
    }
    // Writing added the dictionary (property 0) last; a property set after
    // that goes above it, so the dictionary stays last and every value aligned.
    auto at = m_properties.end();
    if (!m_properties.empty() && m_properties.back().id == 0)
        --at;
    m_properties.insert(at, {id, type, std::move(data)});
}

// Returns the first match, also when a stream that was read repeats an id. The pointer leads into
// m_properties, so adding a property can invalidate it.
const CPropValue* CPropSection::GetProperty(std::uint32_t id) const
{
    for (const CPropValue& value : m_properties) {
        if (value.id == id)
            return &value;
    }
    return nullptr;
}

// "abc" is stored as the count 4, then the three letters and a zero, 8 bytes in all.
void CPropSection::SetString(std::uint32_t id, const std::string& text)
{
    // The count includes the terminating zero.
    std::vector<std::uint8_t> data(4 + text.size() + 1, 0);
    Put32(data, 0, static_cast<std::uint32_t>(text.size() + 1));
    std::copy(text.begin(), text.end(), data.begin() + 4);
    SetProperty(id, PropType::LpStr, std::move(data));
}

// Going through the unsigned type gives the two's complement bytes, low byte first: -2 becomes FE
// FF.
void CPropSection::SetI2(std::uint32_t id, std::int16_t value)
{
    const auto bits = static_cast<std::uint16_t>(value);
    SetProperty(id, PropType::I2, {static_cast<std::uint8_t>(bits), static_cast<std::uint8_t>(bits >> 8)});
}

void CPropSection::SetI4(std::uint32_t id, std::int32_t value)
{
    std::vector<std::uint8_t> data;
    Append32(data, static_cast<std::uint32_t>(value));
    SetProperty(id, PropType::I4, std::move(data));
}

// Stored as two 32-bit halves, the low one first; GetFileTime joins them in the same order.
void CPropSection::SetFileTime(std::uint32_t id, std::int64_t value)
{
    std::vector<std::uint8_t> data;
    Append32(data, static_cast<std::uint32_t>(value));
    Append32(data, static_cast<std::uint32_t>(static_cast<std::uint64_t>(value) >> 32));
    SetProperty(id, PropType::FileTime, std::move(data));
}

std::optional<std::string> CPropSection::GetString(std::uint32_t id) const
{
    const CPropValue* value = GetProperty(id);
    if (value == nullptr || value->type != PropType::LpStr || value->data.size() < 4)
        return std::nullopt;
    // Takes everything after the 4-byte count and cuts at the first zero, so text that lacks the
    // terminator is still returned whole.
    std::string text(value->data.begin() + 4, value->data.end());
    const auto zero = text.find('\0');
    if (zero != std::string::npos)
        text.resize(zero);
    return text;
}

std::optional<std::int32_t> CPropSection::GetInteger(std::uint32_t id) const
{
    const CPropValue* value = GetProperty(id);
    if (value == nullptr)
        return std::nullopt;
    // The cast to 16 bits restores the sign: bytes FF FF make 65535, which becomes -1. The size
    // test protects the indexing, as SetProperty accepts data of any length.
    if (value->type == PropType::I2 && value->data.size() == 2)
        return static_cast<std::int16_t>(value->data[0] | (value->data[1] << 8));
    if (value->type == PropType::I4 && value->data.size() == 4)
        return static_cast<std::int32_t>(Read32(value->data, 0));
    return std::nullopt;
}

std::optional<std::int64_t> CPropSection::GetFileTime(std::uint32_t id) const
{
    const CPropValue* value = GetProperty(id);
    if (value == nullptr || value->type != PropType::FileTime || value->data.size() != 8)
        return std::nullopt;
    const std::uint64_t low = Read32(value->data, 0);
    // Held in 64 bits, because shifting a 32-bit value by 32 is undefined.
    const std::uint64_t high = Read32(value->data, 4);
    return static_cast<std::int64_t>(low | (high << 32));
}

std::vector<std::uint8_t> CPropSection::SerializeDictionary() const
{
    std::vector<std::uint8_t> out;
    // One more than the named properties, for the section's own name, which goes out as entry 0
    // even when it is empty.
    Append32(out, static_cast<std::uint32_t>(m_dictionary.size() + 1));
    auto entry = [&out](std::uint32_t id, const std::string& name) {
        // The length counts the terminating zero and stops at 255.
        const std::size_t length = std::min<std::size_t>(name.size() + 1, 255);
        // A name of 300 characters is cut to 254 and its zero. Entries follow each other without
        // fill bytes.
        Append32(out, id);
        Append32(out, static_cast<std::uint32_t>(length));
        out.insert(out.end(), name.begin(), name.begin() + static_cast<std::ptrdiff_t>(length - 1));
        out.push_back(0);
    };
    entry(0, m_name);
    for (const auto& [id, name] : m_dictionary)
        entry(id, name);
    return out;
}

std::vector<std::uint8_t> CPropSection::Serialize()
{
    // Changes the section: the placeholder stays in m_properties, and SetProperty inserts later
    // additions in front of it.
    if (GetProperty(0) == nullptr)
        m_properties.push_back({0, PropType::Empty, {}});

    // 8 bytes for the section size and the count, then 8 per property for id and offset. With two
    // properties the first value starts at 24.
    const std::size_t tableSize = 8 + 8 * m_properties.size();
    std::vector<std::uint8_t> out(tableSize, 0);
    Put32(out, 4, static_cast<std::uint32_t>(m_properties.size()));
    for (std::size_t i = 0; i < m_properties.size(); ++i) {
        const CPropValue& value = m_properties[i];
        Put32(out, 8 + i * 8, value.id);
        // Offsets count from the start of the section, which is also the start of out, so its
        // current size is where this value begins.
        Put32(out, 12 + i * 8, static_cast<std::uint32_t>(out.size()));
        // The dictionary has no type word. Whatever type and data property 0 holds are ignored in
        // favour of m_name and m_dictionary.
        if (value.id == 0) {
            const auto dictionary = SerializeDictionary();
            out.insert(out.end(), dictionary.begin(), dictionary.end());
            continue;
        }
        Append32(out, value.type);
        out.insert(out.end(), value.data.begin(), value.data.end());
        // Fills up to a multiple of 4 so that the next value starts aligned; a type word with a
        // 2-byte value takes 8 bytes instead of 6.
        while (out.size() % 4 != 0)
            out.push_back(0);
    }
    // Can only be filled in now that the last value is written.
    Put32(out, 0, static_cast<std::uint32_t>(out.size()));
    return out;
}

std::size_t CPropSection::ParseDictionary(std::span<const std::uint8_t> stream, std::size_t offset)
{
    if (m_hasDictionary)
        throw InputLimitError("a property set section holds more than one dictionary");
    m_hasDictionary = true;
    const std::uint32_t count = Read32(stream, offset);
    if (count > kMaxDictionaryEntries)
        throw InputLimitError(
            Format("a property set dictionary claims %u entries; at most %u are read", count, kMaxDictionaryEntries));
    std::size_t at = offset + 4;
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::uint32_t id = Read32(stream, at);
        const std::uint32_t length = Read32(stream, at + 4);
        at += 8;
        // The two reads above proved that 8 bytes were there, so at is at most the stream's size
        // and the subtraction cannot wrap.
        if (length > stream.size() - at)
            throw CPropSetException("dictionary entry cut short");
        std::string name(stream.begin() + static_cast<std::ptrdiff_t>(at),
                         stream.begin() + static_cast<std::ptrdiff_t>(at + length));
        at += length;
        const auto zero = name.find('\0');
        if (zero != std::string::npos)
            name.resize(zero);
        // Id 0 is the section's own name; it keeps its case and stays out of m_dictionary.
        if (id == 0) {
            m_name = name;
            continue;
        }
        // The lambda takes an unsigned char because std::tolower is undefined for negative values,
        // which plain char can give.
        std::transform(name.begin(), name.end(), name.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        m_dictionary.emplace_back(id, std::move(name));
    }
    // Parse charges these bytes against the stream's size, as it does for ordinary values.
    return at - offset;
}

CPropSection CPropSection::Parse(std::span<const std::uint8_t> stream, std::size_t offset, const FormatId& formatId)
{
    CPropSection section(formatId);
    // The result is dropped, but the call still throws when the section's offset lies outside the
    // stream.
    Read32(stream, offset); // the section size; the table's offsets are what count
    const std::uint32_t count = Read32(stream, offset + 4);
    // Both reads above succeeded, so at least 8 bytes follow offset and nothing wraps. A 100-byte
    // stream with its section at 48 has room for (100 - 48 - 8) / 8 = 5 table entries.
    if (count > (stream.size() - offset - 8) / 8)
        throw CPropSetException("property table larger than the stream");
    // The dictionary comes on top of the cap, so what was read writes back within it.
    if (count > kMaxProperties + 1)
        throw InputLimitError(
            Format("a property set section claims %u properties; at most %u and a dictionary are read", count,
                   kMaxProperties));
    // Values lie side by side in the stream: what they take together can never
    // be more than it holds, however often the table points at one of them.
    std::size_t taken = 0;
    const auto take = [&taken, &stream](std::size_t bytes) {
        taken += bytes;
        if (taken > stream.size())
            throw InputLimitError("the property set's values overlap: they add up to more than its stream holds");
    };
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::uint32_t id = Read32(stream, offset + 8 + i * 8);
        // Table offsets count from the start of the section, not of the stream.
        const std::size_t at = offset + std::size_t{Read32(stream, offset + 12 + i * 8)};
        // The dictionary may stand anywhere in the table. It is not added to m_properties, so
        // Serialize later appends it at the end.
        if (id == 0) {
            take(section.ParseDictionary(stream, at));
            continue;
        }
        const std::uint32_t type = Read32(stream, at);
        const auto size = ValueSize(type, stream, at + 4);
        if (!size)
            continue; // a type we do not keep is dropped
        // ValueSize does not check single values against the stream, so this test must come before
        // the copy. Reading the type proved that at + 4 is within the stream.
        if (*size > stream.size() - (at + 4))
            throw CPropSetException("property value cut short");
        // Charged before the copy, so overlapping values are refused before they take up memory.
        take(*size);
        const auto first = stream.begin() + static_cast<std::ptrdiff_t>(at + 4);
        section.m_properties.push_back(
            {id, type, std::vector<std::uint8_t>(first, first + static_cast<std::ptrdiff_t>(*size))});
    }
    return section;
}
