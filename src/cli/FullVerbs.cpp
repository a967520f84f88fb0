/*
 * Maps verb names to the functions linked into this program and runs them in the same process.
 * RunCli passes RunInProcess to RunCliWith as the host; the host resolves the verb through
 * FindFullVerb and returns that function's exit code as its own.
 */
#include "cli/FullVerbs.h"

#include "cli/ImportVerb.h"

#include <string_view>

int RunPublishVerb(const CliOptions& options, CliContext& context);
int RunRenderVerb(const CliOptions& options, CliContext& context);
int RunLintVerb(const CliOptions& options, CliContext& context);
int RunPrintVerb(const CliOptions& options, CliContext& context);

namespace {

struct FullVerb {
    std::string_view name;
    CliVerbFunction run;
};

// A new verb needs both a row here and a visible declaration of its function; without the row it
// is reported as not built in.
constexpr FullVerb kFullVerbs[] = {
    {"publish", RunPublishVerb}, {"render", RunRenderVerb}, {"lint", RunLintVerb},
    {"print", RunPrintVerb},     {"import", RunImportVerb},
};

int RunInProcess(const CliVerb& verb, const std::vector<std::string>&, const CliOptions& options, CliContext& context)
{
    const CliVerbFunction run = FindFullVerb(verb.name);
    if (!run)
        return CliFail(context, std::string("the command '") + verb.name + "' is not built in");
    return run(options, context);
}

} // namespace

CliVerbFunction FindFullVerb(const std::string& name)
{
    for (const FullVerb& verb : kFullVerbs) {
        if (verb.name == name)
            return verb.run;
    }
    return nullptr;
}

int RunCli(const std::vector<std::string>& args, CliContext& context)
{
    return RunCliWith(args, context, RunInProcess);
}
