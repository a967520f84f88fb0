#pragma once

// The POSIX calls the tests use, for the Windows build of the core's tests
// (MinGW has no setenv, pipe or localtime_r by those names). On POSIX this
// is the system's own header.

#include <cstdlib>
#include <ctime>

#ifdef _WIN32

#include <fcntl.h>
#include <io.h>

inline int setenv(const char* name, const char* value, int overwrite)
{
    if (!overwrite && std::getenv(name))
        return 0;
    return _putenv_s(name, value);
}

inline int unsetenv(const char* name)
{
    return _putenv_s(name, "");
}

inline int pipe(int ends[2])
{
    return _pipe(ends, 1 << 16, _O_BINARY);
}

inline std::tm* localtime_r(const std::time_t* time, std::tm* local)
{
    return localtime_s(local, time) == 0 ? local : nullptr;
}

inline void tzset()
{
    _tzset();
}

#else
#include <unistd.h>
#endif
