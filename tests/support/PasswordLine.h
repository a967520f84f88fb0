#pragma once

#include <string>

// A line "user:hash" of a password file as Apache's and nginx's Basic
// authentication read it (an APR1 hash made by openssl). Throws when
// openssl cannot make it.
std::string PasswordLine(const std::string& user, const std::string& password);
