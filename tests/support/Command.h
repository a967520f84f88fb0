#pragma once

#include <string>

// Runs a shell command (for the independent readers the tests check our files
// with) and captures its standard output.
struct CommandResult {
    int exitCode = -1;
    std::string output;
};

CommandResult RunCommand(const std::string& command);

// The text in single quotes for the shell.
std::string ShellQuote(const std::string& text);

// The Debian Python that sees python3-olefile (the one on PATH may not).
constexpr const char* kSystemPython = "/usr/bin/python3";
