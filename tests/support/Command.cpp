#include "support/Command.h"

#include <cstdio>

#ifdef _WIN32

// The independent readers are Linux programs; the Windows build's tests
// that use them are left out, and a call says so in its output.
CommandResult RunCommand(const std::string& command)
{
    return {-1, "no shell for " + command + " in the Windows build"};
}

#else

#include <sys/wait.h>

CommandResult RunCommand(const std::string& command)
{
    CommandResult result;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr)
        return result;
    char buffer[4096];
    std::size_t count;
    while ((count = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
        result.output.append(buffer, count);
    const int status = pclose(pipe);
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

#endif

std::string ShellQuote(const std::string& text)
{
    std::string quoted = "'";
    for (char c : text) {
        // Closes the quotes, adds an escaped one and opens them again: a'b becomes 'a'\''b'.
        if (c == '\'')
            quoted += "'\\''";
        else
            quoted += c;
    }
    return quoted + "'";
}
