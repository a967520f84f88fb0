/*
 * Finds the command named by the first argument, runs it and turns the outcome into an exit code.
 * RunCliWith answers help and version requests itself and hands any other known word to RunVerb
 * with the arguments after it. RunVerb parses the options against the verb's own list, then calls
 * the verb's function, or the caller's host when the verb has none. Help that was asked for goes
 * to the output stream.
 */
#include "cli/Cli.h"

#include "base/Version.h"
#include "cli/CliVerbs.h"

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
    for (const CliVerb& verb : GetCliVerbs())
        PrintVerbSummary(out, verb);
    out << "\n"
           "Exit codes: 0 success, 1 failure (with a message on standard error), 2 wrong usage.\n";
}

const CliVerb* FindVerb(const std::string& name)
{
    for (const CliVerb& verb : GetCliVerbs()) {
        if (name == verb.name)
            return &verb;
    }
    return nullptr;
}

int UnknownVerb(const std::string& name, CliContext& context)
{
    context.err << "slidewright-cli: unknown command '" << name << "'\n"
                << "Try 'slidewright-cli --help'.\n";
    return kExitUsage;
}

// "help" alone is the tool's help, "help COMMAND" the command's.
int RunHelp(const std::vector<std::string>& args, CliContext& context)
{
    // args still begins with the help word, so a size of 2 means one command. With three words, a
    // known second one gives the usage error and an unknown one is reported as unknown.
    if (args.size() < 2) {
        PrintHelp(context.out);
        return kExitSuccess;
    }
    const CliVerb* verb = FindVerb(args[1]);
    if (!verb || args.size() > 2)
        return verb ? CliUsage(context, args[1], "help takes one command") : UnknownVerb(args[1], context);
    PrintVerbHelp(context.out, *verb);
    return kExitSuccess;
}

int RunVerb(const CliVerb& verb, const std::vector<std::string>& args, CliContext& context, CliVerbHost host)
{
    CliOptions options;
    // Wrong options end here with the usage code, before the verb has done anything.
    if (Result parsed = options.Parse(args, verb.options); !parsed)
        return CliUsage(context, verb.name, parsed.GetMessage());
    // Parse stops at a help request, so the options may be incomplete and the verb must not run
    // with them.
    if (options.WantsHelp()) {
        PrintVerbHelp(context.out, verb);
        return kExitSuccess;
    }
    // Nothing a file or a server sends may end the tool by an exception.
    try {
        // The host gets the unparsed arguments as well as the options. It is called only for a
        // verb without a function of its own.
        return verb.run ? verb.run(options, context) : host(verb, args, options, context);
    } catch (const std::bad_alloc&) {
        // bad_alloc is itself a std::exception, so its handler must stand before the general one.
        return CliFail(context, "out of memory");
    } catch (const std::exception& error) {
        return CliFail(context, error.what());
    }
}

} // namespace

int RunCliWith(const std::vector<std::string>& args, CliContext& context, CliVerbHost host)
{
    if (args.empty()) {
        // No command at all is wrong usage, so the help goes to the error stream here.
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
    const CliVerb* verb = FindVerb(first);
    if (!verb)
        return UnknownVerb(first, context);
    return RunVerb(*verb, std::vector<std::string>(args.begin() + 1, args.end()), context, host);
}
