/*
 * Keeps settings as values of registry keys under the current user, and is compiled only on
 * Windows. Each call opens its section's key, does one read or write and closes the key again, so
 * calls share no state and need no order. Both getters fetch the raw bytes and type first and
 * convert by the stored type, so a number can be read as text and text as a number. A read that
 * finds nothing usable gives the caller's default.
 */
#include "platform/RegistryProfile.h"

#ifdef _WIN32

#include <cstdlib>
#include <cstring>
#include <vector>

#include <windows.h>
// windows.h names its own profile calls so.
#undef GetProfileInt
#undef GetProfileString
#undef WriteProfileString

namespace {

const std::string kApplicationKey = "Software\\Oxbeam Software\\Slidewright";

// An open key of one section, closed when it goes.
class SectionKey {
public:
    // With create, a missing key is made; without it, a read leaves the registry as it was.
    SectionKey(const std::string& section, bool create)
    {
        const std::string path = kApplicationKey + "\\" + section;
        const LONG status = create ? RegCreateKeyExA(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, 0,
                                                     KEY_READ | KEY_WRITE, nullptr, &m_key, nullptr)
                                   : RegOpenKeyExA(HKEY_CURRENT_USER, path.c_str(), 0, KEY_READ, &m_key);
        if (status != ERROR_SUCCESS)
            m_key = nullptr;
    }
    ~SectionKey()
    {
        if (m_key)
            RegCloseKey(m_key);
    }
    // A copy would close the same handle twice.
    SectionKey(const SectionKey&) = delete;
    SectionKey& operator=(const SectionKey&) = delete;
    HKEY Get() const { return m_key; }

private:
    HKEY m_key = nullptr;
};

// The value's bytes and type; false when it is absent or unreadable.
bool ReadValue(const std::string& section, const std::string& key, DWORD& type, std::vector<BYTE>& data)
{
    SectionKey open(section, false);
    if (!open.Get())
        return false;
    // The first query passes no buffer and only learns the size; the second fetches the bytes.
    DWORD size = 0;
    if (RegQueryValueExA(open.Get(), key.c_str(), nullptr, &type, nullptr, &size) != ERROR_SUCCESS)
        return false;
    // The spare byte gives even an empty value a real buffer; size does not count it, and the
    // resize below drops it.
    data.assign(size + 1, 0);
    if (RegQueryValueExA(open.Get(), key.c_str(), nullptr, &type, data.data(), &size) != ERROR_SUCCESS)
        return false;
    data.resize(size);
    return true;
}

std::string AsText(const std::vector<BYTE>& data)
{
    std::string text(data.begin(), data.end());
    // Stored text usually includes its terminator: the bytes "ab\0" become "ab".
    while (!text.empty() && text.back() == '\0')
        text.pop_back();
    return text;
}

} // namespace

int RegistryProfile::GetProfileInt(const std::string& section, const std::string& key, int defaultValue) const
{
    DWORD type = 0;
    std::vector<BYTE> data;
    if (!ReadValue(section, key, type, data))
        return defaultValue;
    if (type == REG_DWORD && data.size() == sizeof(DWORD)) {
        DWORD value = 0;
        std::memcpy(&value, data.data(), sizeof value);
        return static_cast<int>(value);
    }
    if (type == REG_SZ || type == REG_EXPAND_SZ) {
        const std::string text = AsText(data);
        char* end = nullptr;
        const long value = std::strtol(text.c_str(), &end, 10);
        // The whole text must be a number: "12" gives 12, but "12px" stops at the p and gives the
        // default, as does empty text.
        if (!text.empty() && end && *end == '\0')
            return static_cast<int>(value);
    }
    return defaultValue;
}

std::string RegistryProfile::GetProfileString(const std::string& section, const std::string& key,
                                              const std::string& defaultValue) const
{
    DWORD type = 0;
    std::vector<BYTE> data;
    if (!ReadValue(section, key, type, data))
        return defaultValue;
    if (type == REG_DWORD && data.size() == sizeof(DWORD)) {
        DWORD value = 0;
        std::memcpy(&value, data.data(), sizeof value);
        // Going through int keeps the sign: 0xFFFFFFFF becomes "-1", not "4294967295".
        return std::to_string(static_cast<int>(value));
    }
    if (type == REG_SZ || type == REG_EXPAND_SZ)
        return AsText(data);
    return defaultValue;
}

void RegistryProfile::WriteProfileInt(const std::string& section, const std::string& key, int value)
{
    SectionKey open(section, true);
    if (!open.Get())
        return;
    const DWORD word = static_cast<DWORD>(value);
    RegSetValueExA(open.Get(), key.c_str(), 0, REG_DWORD, reinterpret_cast<const BYTE*>(&word), sizeof word);
}

void RegistryProfile::WriteProfileString(const std::string& section, const std::string& key, const std::string& value)
{
    SectionKey open(section, true);
    if (!open.Get())
        return;
    // The size includes the terminator, as REG_SZ expects, so "ab" is stored as 3 bytes.
    RegSetValueExA(open.Get(), key.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                   static_cast<DWORD>(value.size() + 1));
}

#endif
