/*
 * Sorts a command's arguments into positional words and named options in one pass from left to
 * right. Parse classifies each word, and AddOption stores an option and steps over its value. The
 * getters read what Parse gathered, so it must run first, and one object serves one Parse, since
 * nothing is cleared in between.
 */
#include "cli/CliOptions.h"

#include <charconv>
#include <utility>

Result CliOptions::Parse(const std::vector<std::string>& args, const std::vector<CliOptionDef>& known)
{
    // After a wrong argument the rest is still read, but only for a help
    // request; AddOption has taken each value, so none is read as one.
    Result first = Result::Ok();
    bool optionsEnded = false;
    // Example: where --user takes a value, "a.rps --user -h -- --help" gives the positional words
    // "a.rps" and "--help" and the user "-h", with no help request.
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (!optionsEnded && IsHelpRequest(arg)) {
            m_help = true;
            return Result::Ok();
        }
        if (!optionsEnded && arg == "--") {
            // This "--" is dropped; a second one is positional.
            optionsEnded = true;
        } else if (optionsEnded || (!IsListedName(arg, known) && (arg.size() < 3 || arg.compare(0, 2, "--") != 0))) {
            m_positional.push_back(arg); // "-" (standard input) and "-1" too, but a listed "-o" is an option
        } else if (Result added = AddOption(args, i, known); !added && first) {
            // Reached only while first is still a success, so the earliest error is the one
            // reported.
            first = added;
        }
    }
    return first;
}

bool CliOptions::IsHelpRequest(const std::string& arg)
{
    return arg == "--help" || arg == "-h";
}

bool CliOptions::IsListedName(const std::string& arg, const std::vector<CliOptionDef>& known)
{
    for (const CliOptionDef& item : known) {
        if (arg == item.name)
            return true;
    }
    return false;
}

Result CliOptions::AddOption(const std::vector<std::string>& args, std::size_t& i,
                             const std::vector<CliOptionDef>& known)
{
    const std::string& arg = args[i];
    const CliOptionDef* option = nullptr;
    for (const CliOptionDef& candidate : known) {
        if (arg == candidate.name)
            option = &candidate;
    }
    if (!option)
        return Result::Failure("unknown option '" + arg + "'");
    if (option->takesValue && i + 1 >= args.size())
        return Result::Failure("option '" + arg + "' needs a value");
    // i is the caller's index: with the option at 1 and its value at 2, the loop in Parse goes on
    // at 3.
    std::string value = option->takesValue ? args[++i] : std::string(); // taken even when it is refused
    if (Has(arg))
        return Result::Failure("option '" + arg + "' given twice");
    // A flag is stored with an empty text, so only Has tells it from an option not given.
    m_values[arg] = std::move(value);
    return Result::Ok();
}

std::string CliOptions::Get(const std::string& name, const std::string& fallback) const
{
    const auto it = m_values.find(name);
    return it == m_values.end() ? fallback : it->second;
}

Result CliOptions::GetInt(const std::string& name, int min, int max, int& value) const
{
    if (!Has(name))
        return Result::Ok();
    const std::string text = Get(name);
    int parsed = 0;
    const auto [end, status] = std::from_chars(text.data(), text.data() + text.size(), parsed);
    // from_chars stops at the first character that does not fit, so "7x" parses as 7 but fails the
    // end check. With a range of 0 to 12, "13" parses and is refused by the range. value stays
    // untouched on each failure.
    if (status != std::errc() || end != text.data() + text.size() || text.empty() || parsed < min || parsed > max)
        return Result::Failure("option '" + name + "' takes a whole number from " + std::to_string(min) + " to " +
                               std::to_string(max) + ", not '" + text + "'");
    value = parsed;
    return Result::Ok();
}

std::string CliOptions::FindOptionOutside(const std::vector<CliOptionDef>& known) const
{
    // The map is sorted by name, so of several unlisted options the first in that order is
    // returned, whatever their order on the command line.
    for (const auto& [name, value] : m_values) {
        bool listed = false;
        for (const CliOptionDef& item : known)
            listed = listed || name == item.name;
        if (!listed)
            return name;
    }
    return "";
}
