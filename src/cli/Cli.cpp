#include "cli/Cli.h"

#include "cli/CliCommands.h"
#include "base/Version.h"

#include <ostream>

namespace {

void PrintHelp(std::ostream& out)
{
    out << "Usage: slidewright-cli COMMAND [ARGUMENTS]\n"
           "       slidewright-cli --help | --version\n"
           "\n"
           "Authors and publishes RealPix slideshows from the command line.\n"
           "\n"
           "Commands:\n";
    for (const CliCommand& command : GetCliCommands())
        out << "  " << command.synopsis << "\n      " << command.summary << '\n';
    out << "\n"
           "Exit codes: 0 success, 1 failure (with a message on standard error), 2 wrong usage.\n";
}

} // namespace

int RunCli(const std::vector<std::string>& args, CliContext& context)
{
    if (args.empty()) {
        PrintHelp(context.err);
        return kExitUsage;
    }
    const std::string& first = args.front();
    if (first == "--help" || first == "-h" || first == "help") {
        PrintHelp(context.out);
        return kExitSuccess;
    }
    if (first == "--version") {
        context.out << "slidewright-cli " << kVersionMajor << '.' << kVersionMinor << " (build " << kVersionBuild
                    << ")\n";
        return kExitSuccess;
    }
    for (const CliCommand& command : GetCliCommands()) {
        if (first == command.name)
            return command.run(std::vector<std::string>(args.begin() + 1, args.end()), context);
    }
    context.err << "slidewright-cli: unknown command '" << first << "'\n"
                << "Try 'slidewright-cli --help'.\n";
    return kExitUsage;
}
