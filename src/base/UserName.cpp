/*
 * Finds a name to show for the account running the program, trying the full name first, then the
 * login name, then an empty string.
 */
#include "base/UserName.h"

#ifdef _WIN32
#include <windows.h>
// after windows.h, which it needs
#define SECURITY_WIN32
#include <security.h>
#else
#include <pwd.h>
#include <unistd.h>

#include <vector>
#endif

#ifdef _WIN32

std::string GetCurrentUserName()
{
    char buffer[260];
    ULONG size = sizeof buffer;
    if (GetUserNameExA(NameDisplay, buffer, &size) && size > 0)
        return std::string(buffer, size);
    DWORD logonSize = sizeof buffer;
    // GetUserNameA counts the terminating null in the size it returns, unlike GetUserNameExA on
    // success, hence the minus one.
    if (GetUserNameA(buffer, &logonSize) && logonSize > 0)
        return std::string(buffer, logonSize - 1);
    return "";
}

#else

std::string GetCurrentUserName()
{
    long suggested = sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf gives -1 when it has no size to suggest.
    std::vector<char> buffer(suggested > 0 ? static_cast<std::size_t>(suggested) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr) {
        const std::string gecos = found->pw_gecos ? found->pw_gecos : "";
        // "Ann Lee,Room 5" gives "Ann Lee"; without a comma find returns npos and substr keeps the
        // whole field.
        const std::string fullName = gecos.substr(0, gecos.find(','));
        if (!fullName.empty())
            return fullName;
        if (found->pw_name && *found->pw_name)
            return found->pw_name;
    }
    if (const char* login = getlogin(); login != nullptr)
        return login;
    return "";
}

#endif
