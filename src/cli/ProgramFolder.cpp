/*
 * Cuts the target of the /proc/self/exe link at its last slash: /opt/show/bin/tool gives
 * /opt/show/bin.
 */
#include "cli/ProgramFolder.h"

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <vector>

#include <unistd.h>

std::string GetProgramFolder()
{
    std::vector<char> path(4096);
    const ssize_t length = readlink("/proc/self/exe", path.data(), path.size());
    // readlink shortens a long path without an error and adds no terminator, so a result filling
    // all 4096 bytes counts as too long.
    if (length <= 0 || static_cast<size_t>(length) >= path.size())
        throw std::runtime_error(std::string("cannot find the program's own file: ") +
                                 (length < 0 ? std::strerror(errno) : "name too long"));
    const std::string program(path.data(), static_cast<size_t>(length));
    const size_t separator = program.rfind('/');
    return separator == std::string::npos ? std::string(".") : program.substr(0, separator);
}
