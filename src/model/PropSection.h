#pragma once

#include "base/ParseError.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

// A property-set stream that cannot be read: cut short, or an offset or a
// count that leads outside it.
class CPropSetException : public ParseError {
public:
    using ParseError::ParseError;
};

// A format or class identifier as the stream stores it (the GUID's first
// three fields little-endian).
using FormatId = std::array<std::uint8_t, 16>;

// Variant type codes the program itself writes.
namespace PropType {
constexpr std::uint32_t Empty = 0;
constexpr std::uint32_t I2 = 2;
constexpr std::uint32_t I4 = 3;
constexpr std::uint32_t LpStr = 30;
constexpr std::uint32_t FileTime = 64;
constexpr std::uint32_t VectorFlag = 0x1000;
} // namespace PropType

// One property: identifier, type and the value bytes as serialised (a string
// keeps its 32-bit count and terminating zero; fill bytes are not kept).
struct CPropValue {
    std::uint32_t id = 0;
    std::uint32_t type = 0;
    std::vector<std::uint8_t> data;

    bool operator==(const CPropValue&) const = default;
};

// One section of a property set: its format identifier, its properties in
// their order, its name and the name dictionary.
class CPropSection {
public:
    CPropSection() = default;
    explicit CPropSection(const FormatId& formatId) : m_formatId(formatId) {}

    const FormatId& GetFormatId() const { return m_formatId; }
    const std::vector<CPropValue>& GetProperties() const { return m_properties; }

    // Replaces type and value of an existing property in place, or appends it.
    void SetProperty(std::uint32_t id, std::uint32_t type, std::vector<std::uint8_t> data);
    const CPropValue* GetProperty(std::uint32_t id) const;

    void SetString(std::uint32_t id, const std::string& text);
    void SetI2(std::uint32_t id, std::int16_t value);
    void SetI4(std::uint32_t id, std::int32_t value);
    void SetFileTime(std::uint32_t id, std::int64_t value);
    // Empty when the property is absent or of another type.
    std::optional<std::string> GetString(std::uint32_t id) const;
    std::optional<std::int32_t> GetInteger(std::uint32_t id) const; // VT_I2 or VT_I4
    std::optional<std::int64_t> GetFileTime(std::uint32_t id) const;

    const std::string& GetName() const { return m_name; }
    // Named properties (identifier, lower-cased name) in the order read.
    const std::vector<std::pair<std::uint32_t, std::string>>& GetDictionary() const { return m_dictionary; }

    // The section's bytes. Adds property 0 (the dictionary) at the end when it
    // is missing, so the dictionary always comes last.
    std::vector<std::uint8_t> Serialize();
    // Reads the section at offset of stream. Throws CPropSetException for a
    // damaged section and InputLimitError when it asks for more than the
    // stated caps (1024 properties, 1024 dictionary entries, one dictionary,
    // values that together fit their stream).
    static CPropSection Parse(std::span<const std::uint8_t> stream, std::size_t offset, const FormatId& formatId);

private:
    std::vector<std::uint8_t> SerializeDictionary() const;
    // Returns the bytes the dictionary takes.
    std::size_t ParseDictionary(std::span<const std::uint8_t> stream, std::size_t offset);

    FormatId m_formatId{};
    std::vector<CPropValue> m_properties;
    std::string m_name;
    std::vector<std::pair<std::uint32_t, std::string>> m_dictionary;
    bool m_hasDictionary = false;
};
