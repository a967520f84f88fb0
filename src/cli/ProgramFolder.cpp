/*
 * Finds the running program's file through the system, with one GetProgramFile for Windows and one
 * for /proc, and cuts the last path component off to get its folder.
 */
#include "cli/ProgramFolder.h"

#include "script/PathText.h"

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace {

#ifdef _WIN32

// The module's own file name in the system's code page, as the rest of the
// tool's paths are.
std::string GetProgramFile()
{
    std::vector<char> path(MAX_PATH);
    for (;;) {
        const DWORD length = GetModuleFileNameA(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0)
            throw std::runtime_error("cannot find the program's own file: error " + std::to_string(GetLastError()));
        // A name that does not fit is cut and the returned length equals the buffer size, so only
        // a smaller length proves it whole. The buffer doubles from 260 up to 33280, and the
        // search gives up after that.
        if (length < path.size())
            return std::string(path.data(), length);
        if (path.size() >= 32768)
            throw std::runtime_error("cannot find the program's own file: name too long");
        path.resize(path.size() * 2);
    }
}

#else

std::string GetProgramFile()
{
    std::vector<char> path(4096);
    const ssize_t length = readlink("/proc/self/exe", path.data(), path.size());
    // readlink cuts a long name silently and adds no terminating null, so a completely filled
    // buffer counts as too long.
    if (length <= 0 || static_cast<size_t>(length) >= path.size())
        throw std::runtime_error(std::string("cannot find the program's own file: ") +
                                 (length < 0 ? std::strerror(errno) : "name too long"));
    return std::string(path.data(), static_cast<size_t>(length));
}

#endif

} // namespace

std::string GetProgramFolder()
{
    const std::string program = GetProgramFile();
    size_t separator = program.size();
    while (separator > 0 && !IsPathSeparator(program[separator - 1]))
        --separator;
    // Here separator is one past the last separator: for "/usr/bin/tool" it is 9, and the first 8
    // characters give "/usr/bin".
    return separator == 0 ? std::string(".") : program.substr(0, separator - 1);
}
