#pragma once

#include <iosfwd>
#include <string>
#include <vector>

class Profile;

// Exit codes of slidewright-cli.
constexpr int kExitSuccess = 0;
constexpr int kExitFailure = 1; // with a message on standard error
constexpr int kExitUsage = 2;

// What a command runs with; tests pass their own streams and profile. There
// is always a profile: the program's settings store, or one a test fills (an
// empty MemoryProfile stands for a user who never changed a setting).
struct CliContext {
    std::istream& in;
    std::ostream& out;
    std::ostream& err;
    Profile& profile;
};

// Runs slidewright-cli with args (without the program name), every command
// in this process: the full tool and the tests (slidewright_cli library).
int RunCli(const std::vector<std::string>& args, CliContext& context);
