#include "cli/WindowsHost.h"

#include "cli/FullToolLauncher.h"

#include <string_view>

int RunPublishCommand(const CliOptions& options, CliContext& context);

int RunOnWindows(const CliCommand& command, const std::vector<std::string>& args, const CliOptions& options,
                 CliContext& context)
{
    const bool local = !options.Has("--remote") && !options.Has("--web");
    if (std::string_view(command.name) == "publish" && local)
        return RunPublishCommand(options, context);
    return RunInFullTool(command, args, options, context);
}
