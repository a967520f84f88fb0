/*
 * Builds a password file entry by running openssl on the shell-quoted password.
 */
#include "support/PasswordLine.h"

#include "support/Command.h"

#include <stdexcept>

std::string PasswordLine(const std::string& user, const std::string& password)
{
    const CommandResult hash = RunCommand("openssl passwd -apr1 " + ShellQuote(password));
    if (hash.exitCode != 0 || hash.output.empty())
        throw std::runtime_error("openssl passwd failed");
    // The output of openssl already ends the line.
    return user + ":" + hash.output;
}
