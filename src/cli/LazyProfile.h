#pragma once

#include "base/Profile.h"

#include <functional>
#include <memory>

// A profile that opens its store on the first read or write, so a command
// that never looks at a setting never loads what the store needs (QSettings
// and QtCore). An opener that throws fails the read or write it was called
// for, and the next one tries again.
class LazyProfile : public Profile {
public:
    using Opener = std::function<std::unique_ptr<Profile>()>;

    explicit LazyProfile(Opener open);

    int GetProfileInt(const std::string& section, const std::string& key, int defaultValue) const override;
    std::string GetProfileString(const std::string& section, const std::string& key,
                                 const std::string& defaultValue) const override;
    void WriteProfileInt(const std::string& section, const std::string& key, int value) override;
    void WriteProfileString(const std::string& section, const std::string& key, const std::string& value) override;

private:
    Profile& Store() const;

    Opener m_open;
    mutable std::unique_ptr<Profile> m_store;
};
