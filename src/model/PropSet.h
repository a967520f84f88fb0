#pragma once

#include "model/PropSection.h"

#include <cstdint>
#include <span>
#include <vector>

// A property-set stream: the header values and its sections in order.
class CPropSet {
public:
    CPropSet() = default;
    explicit CPropSet(const FormatId& classId) : m_classId(classId) {}

    const FormatId& GetClassId() const { return m_classId; }
    void SetClassId(const FormatId& classId) { m_classId = classId; }
    std::uint32_t GetOsVersion() const { return m_osVersion; }

    std::vector<CPropSection>& GetSections() { return m_sections; }
    const std::vector<CPropSection>& GetSections() const { return m_sections; }
    void AddSection(CPropSection section) { m_sections.push_back(std::move(section)); }
    // The section with this format identifier, or nullptr.
    CPropSection* FindSection(const FormatId& formatId);
    const CPropSection* FindSection(const FormatId& formatId) const;

    // The stream: 28-byte header, the section table, the sections. The header
    // always carries this program's values (byte order FFFE, format 0, our OS
    // version and the class identifier).
    std::vector<std::uint8_t> Serialize();
    // Reads a stream; no header field is checked. Throws CPropSetException.
    static CPropSet Parse(std::span<const std::uint8_t> stream);

    // The OS version word the header carries: Windows 10.0, OS kind 2.
    static constexpr std::uint32_t kOsVersion = 0x0002000A;

private:
    FormatId m_classId{};
    std::uint32_t m_osVersion = kOsVersion;
    std::vector<CPropSection> m_sections;
};
