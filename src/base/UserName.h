#pragma once

#include <string>

// The current user's display name: the full name of the account (the passwd
// entry's GECOS field up to its first comma), else the login name, else "".
std::string GetCurrentUserName();
