#include "cli/CliOptions.h"

#include <charconv>

bool CliOptions::Parse(const std::vector<std::string>& args, const std::vector<CliOptionSpec>& specs,
                       std::string& error)
{
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg.size() < 3 || arg.compare(0, 2, "--") != 0) {
            m_positional.push_back(arg);
            continue;
        }
        const CliOptionSpec* spec = nullptr;
        for (const CliOptionSpec& candidate : specs) {
            if (arg == candidate.name)
                spec = &candidate;
        }
        if (!spec) {
            error = "unknown option '" + arg + "'";
            return false;
        }
        if (Has(arg)) {
            error = "option '" + arg + "' given twice";
            return false;
        }
        if (spec->takesValue && i + 1 >= args.size()) {
            error = "option '" + arg + "' needs a value";
            return false;
        }
        m_values[arg] = spec->takesValue ? args[++i] : std::string();
    }
    return true;
}

std::string CliOptions::Get(const std::string& name, const std::string& fallback) const
{
    const auto it = m_values.find(name);
    return it == m_values.end() ? fallback : it->second;
}

bool CliOptions::GetInt(const std::string& name, int min, int max, int& value, std::string& error) const
{
    if (!Has(name))
        return true;
    const std::string text = Get(name);
    int parsed = 0;
    const auto [end, status] = std::from_chars(text.data(), text.data() + text.size(), parsed);
    if (status != std::errc() || end != text.data() + text.size() || text.empty() || parsed < min || parsed > max) {
        error = "option '" + name + "' takes a whole number from " + std::to_string(min) + " to " +
                std::to_string(max) + ", not '" + text + "'";
        return false;
    }
    value = parsed;
    return true;
}
