#pragma once

#include <iosfwd>
#include <string>
#include <vector>

class Profile;

// Exit codes of slidewright-cli.
constexpr int kExitSuccess = 0;
constexpr int kExitFailure = 1; // with a message on standard error
constexpr int kExitUsage = 2;

// What a command runs with; tests pass their own streams and profile.
struct CliContext {
    std::istream& in;
    std::ostream& out;
    std::ostream& err;
    Profile* profile; // may be null: no profile at all
};

// Runs slidewright-cli with args (without the program name).
int RunCli(const std::vector<std::string>& args, CliContext& context);
