/*
 * Turns an argument list into one command run and an exit code. The first argument picks the help,
 * the version or an entry of GetCliCommands(), and the rest is parsed against that entry's options
 * before its function runs. Help that was asked for goes to context.out with code 0, while wrong
 * usage goes to context.err with code 2.
 */
#include "cli/Cli.h"

#include "base/Version.h"
#include "cli/CliCommands.h"

#include <exception>
#include <new>
#include <ostream>

namespace {

void PrintHelp(std::ostream& out)
{
    out << "Usage: slidewright-cli COMMAND [ARGUMENTS]\n"
           "       slidewright-cli COMMAND --help | help COMMAND\n"
           "       slidewright-cli --help | --version\n"
           "\n"
           "Authors and publishes RealPix slideshows from the command line.\n"
           "\n"
           "Commands:\n";
    for (const CliCommand& command : GetCliCommands())
        PrintCommandSummary(out, command);
    out << "\n"
           "Exit codes: 0 success, 1 failure (with a message on standard error), 2 wrong usage.\n";
}

// The match is exact, case included, and null means unknown. The pointer stays valid because the
// table is a constant static.
const CliCommand* FindCommand(const std::string& name)
{
    for (const CliCommand& command : GetCliCommands()) {
        if (name == command.name)
            return &command;
    }
    return nullptr;
}

int UnknownCommand(const std::string& name, CliContext& context)
{
    context.err << "slidewright-cli: unknown command '" << name << "'\n"
                << "Try 'slidewright-cli --help'.\n";
    return kExitUsage;
}

// "help" alone is the tool's help, "help COMMAND" the command's.
int RunHelp(const std::vector<std::string>& args, CliContext& context)
{
    // args still starts with the help word itself, so "--help dump" has size 2 and prints the help
    // of dump.
    if (args.size() < 2) {
        PrintHelp(context.out);
        return kExitSuccess;
    }
    const CliCommand* command = FindCommand(args[1]);
    // An unknown name is reported before a surplus argument: "help foo bar" complains about foo,
    // "help dump info" about the count.
    if (!command || args.size() > 2)
        return command ? CliUsage(context, args[1], "help takes one command") : UnknownCommand(args[1], context);
    PrintCommandHelp(context.out, *command);
    return kExitSuccess;
}

int RunCommand(const CliCommand& command, const std::vector<std::string>& args, CliContext& context,
               CliCommandHost host)
{
    CliOptions options;
    std::string error;
    if (!options.Parse(args, command.options, error))
        return CliUsage(context, command.name, error);
    if (options.WantsHelp()) {
        PrintCommandHelp(context.out, command);
        return kExitSuccess;
    }
    // Nothing a file or a server sends may end the tool by an exception.
    try {
        // An entry with a null run goes to host, which gets the raw arguments beside the parsed
        // options.
        return command.run ? command.run(options, context) : host(command, args, options, context);
    } catch (const std::bad_alloc&) {
        // Caught first because bad_alloc is itself a std::exception, which the next handler would
        // take.
        return CliFail(context, "out of memory");
    } catch (const std::exception& error) {
        return CliFail(context, error.what());
    }
}

} // namespace

int RunCliWith(const std::vector<std::string>& args, CliContext& context, CliCommandHost host)
{
    if (args.empty()) {
        PrintHelp(context.err);
        return kExitUsage;
    }
    const std::string& first = args.front();
    if (first == "--help" || first == "-h" || first == "help")
        return RunHelp(args, context);
    if (first == "--version") {
        context.out << "slidewright-cli " << kVersionMajor << '.' << kVersionMinor << " (build " << kVersionBuild
                    << ")\n";
        return kExitSuccess;
    }
    const CliCommand* command = FindCommand(first);
    if (!command)
        return UnknownCommand(first, context);
    // Without the command's name, "info a.png b.png" is parsed as a.png and b.png.
    return RunCommand(*command, std::vector<std::string>(args.begin() + 1, args.end()), context, host);
}
