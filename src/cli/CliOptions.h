#pragma once

#include "base/Result.h"

#include <map>
#include <string>
#include <vector>

// The options a command accepts: "--name" alone (a flag) or followed by a
// value. A short name ("-o") is an option only where a command lists it.
struct CliOptionDef {
    const char* name;
    bool takesValue;
};

// A command's arguments split into positional ones and options. Each command
// lists its options in the command table, so adding one is one more entry.
// "--help" or "-h" before a "--" asks for the command's usage, unless it is
// the value of an option that takes one ("--user -h" names the user "-h");
// after "--" every argument is positional, so a file may be named "--help".
class CliOptions {
public:
    // Fails for an unknown option, a missing value or an option given
    // twice. A help request is no error, wherever it stands (even
    // after a wrong argument): the rest is then not looked at.
    Result Parse(const std::vector<std::string>& args, const std::vector<CliOptionDef>& known);

    bool WantsHelp() const { return m_help; }
    const std::vector<std::string>& GetPositional() const { return m_positional; }
    bool Has(const std::string& name) const { return m_values.count(name) != 0; }
    // The option's value; "" for a flag or an option not given.
    std::string Get(const std::string& name, const std::string& fallback = "") const;
    // An integer option from min to max; keeps value when the option is not
    // given. Fails for anything else.
    Result GetInt(const std::string& name, int min, int max, int& value) const;
    // The first option given that is not in known, for a command with two
    // forms that share one table; "" when there is none.
    std::string FindOptionOutside(const std::vector<CliOptionDef>& known) const;

private:
    static bool IsListedName(const std::string& arg, const std::vector<CliOptionDef>& known);
    static bool IsHelpRequest(const std::string& arg);
    Result AddOption(const std::vector<std::string>& args, std::size_t& i, const std::vector<CliOptionDef>& known);

    bool m_help = false;
    std::vector<std::string> m_positional;
    std::map<std::string, std::string> m_values;
};
