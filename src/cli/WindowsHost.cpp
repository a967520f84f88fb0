/*
 * Chooses where a command runs: publish with neither --remote nor --web stays in this process, and
 * the rest goes to the full tool with its arguments.
 */
#include "cli/WindowsHost.h"

#include "cli/FullToolLauncher.h"

#include <string_view>

int RunPublishVerb(const CliOptions& options, CliContext& context);

int RunOnWindows(const CliVerb& verb, const std::vector<std::string>& args, const CliOptions& options,
                 CliContext& context)
{
    const bool local = !options.Has("--remote") && !options.Has("--web");
    if (std::string_view(verb.name) == "publish" && local)
        return RunPublishVerb(options, context);
    return RunInFullTool(verb, args, options, context);
}
