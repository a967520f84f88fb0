#pragma once

#include "preview/reader/RealPixTag.h"
#include "preview/reader/RealPixTimeline.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

// One element's attributes, names in lower case. Reading an attribute that
// is present but unusable adds a warning naming the element and the value,
// and for a colour or a choice what is used in its place.
class RealPixAttributes {
public:
    // known lists the attribute names the element takes; every other one
    // gets a warning and is ignored.
    RealPixAttributes(const RealPixTag& tag, const std::vector<const char*>& known,
                      std::vector<RealPixWarning>& warnings);

    int GetLine() const { return m_line; }
    bool Has(const char* name) const { return m_values.count(name) != 0; }
    // Whether any attribute the element takes was given.
    bool HasAny() const { return !m_values.empty(); }
    const std::string* Find(const char* name) const;

    std::optional<int> GetInteger(const char* name, int min, int max) const;
    std::optional<int> GetTime(const char* name, bool milliseconds) const;
    // instead names what the caller uses when the value is unusable.
    std::optional<std::uint32_t> GetColor(const char* name, const char* instead) const;
    std::optional<bool> GetBoolean(const char* name, const char* instead) const;
    // One of choices (case ignored): its index.
    std::optional<int> GetChoice(const char* name, const std::vector<const char*>& choices, const char* instead) const;
    // prefix "src" or "dst": the four attributes prefix + x, y, w, h.
    RealPixRect GetRect(const char* prefix) const;

    void Warn(const std::string& message) const;

private:
    void WarnValue(const char* name, const std::string& value, const std::string& expected,
                   const char* instead = nullptr) const;

    std::string m_element;
    int m_line = 0;
    std::map<std::string, std::string> m_values;
    std::vector<RealPixWarning>& m_warnings;
};

// The colour's 0xRRGGBB: one of the sixteen HTML names, #RRGGBB or rgb(r,g,b).
std::optional<std::uint32_t> ParseRealPixColor(const std::string& text);
