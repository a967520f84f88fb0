#pragma once

#include "script/SecretText.h"

#include <map>
#include <mutex>
#include <string>
#include <tuple>

// The passwords a run logged in with, kept in memory while the program runs,
// each for the method, server and user name it was typed for: a password is
// offered again only for the same three, so one server never receives the
// password of another. The publisher remembers the password a run logged
// in with once the run is over (CRemotePublisher::EndRun).
class RememberedPasswords {
public:
    // "" when none is kept for the three.
    std::string Find(const std::string& method, const std::string& server, const std::string& user) const;
    void Remember(const std::string& method, const std::string& server, const std::string& user,
                  const std::string& password);

private:
    using Key = std::tuple<std::string, std::string, std::string>;
    mutable std::mutex m_mutex;
    std::map<Key, SecretText> m_passwords;
};
