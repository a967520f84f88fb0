#include "publish/RememberedPasswords.h"

std::string RememberedPasswords::Find(const std::string& method, const std::string& server,
                                      const std::string& user) const
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    const auto found = m_passwords.find(Key{method, server, user});
    return found == m_passwords.end() ? std::string() : found->second.Reveal();
}

void RememberedPasswords::Remember(const std::string& method, const std::string& server, const std::string& user,
                                   const std::string& password)
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    if (password.empty())
        m_passwords.erase(Key{method, server, user});
    else
        m_passwords[Key{method, server, user}] = SecretText(password);
}
