#include "cli/CliCommands.h"

#include <ostream>

// Each command adds its entry here; keep the list in the order of --help.
const std::vector<CliCommand>& GetCliCommands()
{
    static const std::vector<CliCommand> commands = {
    };
    return commands;
}

int CliFail(CliContext& context, const std::string& message)
{
    context.err << "slidewright-cli: " << message << '\n';
    return kExitFailure;
}

int CliUsage(CliContext& context, const std::string& command, const std::string& message)
{
    context.err << "slidewright-cli: " << message << '\n';
    for (const CliCommand& entry : GetCliCommands()) {
        if (command == entry.name)
            context.err << "usage: slidewright-cli " << entry.synopsis << '\n';
    }
    context.err << "Try 'slidewright-cli --help'.\n";
    return kExitUsage;
}
