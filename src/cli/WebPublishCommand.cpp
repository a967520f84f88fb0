/*
 * Publishes one document as a web page in the folder given with --web. The arguments are checked
 * first, then the document is opened and tested for being publishable, and only then does
 * WebPublisher write anything. The closing message takes its script name and picture counts from
 * the publisher.
 */
#include "cli/WebPublishCommand.h"

#include "cli/CliCommands.h"
#include "cli/CliPrompt.h"
#include "model/SlidewrightDoc.h"
#include "script/PlayerDefaults.h"
#include "script/ScriptSettings.h"
#include "web/WebPublisher.h"

#include <filesystem>
#include <ostream>
#include <system_error>

int RunWebPublishCommand(const CliOptions& options, CliContext& context)
{
    // An option other than --web is refused by name, so that nobody believes a setting took effect
    // when it did not.
    const std::string other = options.FindOptionOutside({{"--web", true}});
    if (!other.empty())
        return CliUsage(context, "publish", "option '" + other + "' is not for publishing with --web");
    if (options.GetPositional().size() != 1)
        return CliUsage(context, "publish", "expected one document");
    const std::string folder = options.Get("--web");
    if (folder.empty())
        return CliUsage(context, "publish", "--web needs a folder");

    std::error_code code;
    const std::string path = std::filesystem::absolute(options.GetPositional().front(), code).string();
    CliPrompt prompt(context.err, false);
    CSlidewrightDoc document(prompt);
    if (!document.OnOpenDocument(path))
        return CliFail(context, "cannot open '" + path + "': " + document.GetLastError());
    // This test and the next come before Publish, so a refused document leaves the folder as it
    // was.
    if (document.GetRows().GetRecordCount() == 0)
        return CliFail(context, "'" + path + "' has no records to publish");
    if (NeedsPlayerAttributes(LoadPlayDim(context.profile), document.GetPlayer()))
        return CliFail(context, "the player attributes (bitrate) must be set first");
    // The settings come straight from the profile; unlike the script command, no option overrides
    // them.
    WebPublisher publisher(document, LoadScriptSettings(context.profile));
    const Result published = publisher.Publish(folder);
    if (!published)
        return CliFail(context, published.GetMessage());
    // The counts are read after Publish has succeeded, so they describe the finished run.
    context.out << "published " << folder << " (index.html, " << publisher.GetScriptName() << ", "
                << publisher.GetCopied() << " pictures copied, " << publisher.GetKept() << " unchanged)\n";
    return kExitSuccess;
}
