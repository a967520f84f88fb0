/*
 * Runs commands inside this process: RunCli gives RunCliWith the host function RunInProcess, which
 * looks the command's name up in a fixed table and calls the function found there with the parsed
 * options. A name missing from the table ends in a failure message instead of a call.
 */
#include "cli/FullCommands.h"

#include "cli/ImportCommand.h"

#include <string_view>

// Declared by hand here, so a definition with other parameters shows up only as a link error.
int RunPublishCommand(const CliOptions& options, CliContext& context);
int RunRenderCommand(const CliOptions& options, CliContext& context);
int RunLintCommand(const CliOptions& options, CliContext& context);
int RunPrintCommand(const CliOptions& options, CliContext& context);

namespace {

struct FullCommand {
    std::string_view name;
    CliCommandFunction run;
};

constexpr FullCommand kFullCommands[] = {
    {"publish", RunPublishCommand}, {"render", RunRenderCommand}, {"lint", RunLintCommand},
    {"print", RunPrintCommand},     {"import", RunImportCommand},
};

// The raw argument words stay unnamed because the commands work from the parsed options alone.
int RunInProcess(const CliCommand& command, const std::vector<std::string>&, const CliOptions& options,
                 CliContext& context)
{
    const CliCommandFunction run = FindFullCommand(command.name);
    if (!run)
        return CliFail(context, std::string("the command '") + command.name + "' is not built in");
    return run(options, context);
}

} // namespace

CliCommandFunction FindFullCommand(const std::string& name)
{
    for (const FullCommand& command : kFullCommands) {
        if (command.name == name)
            return command.run;
    }
    return nullptr;
}

int RunCli(const std::vector<std::string>& args, CliContext& context)
{
    return RunCliWith(args, context, RunInProcess);
}
