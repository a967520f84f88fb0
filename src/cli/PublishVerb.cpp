#include "base/SaveFile.h"
#include "cli/CliPrompt.h"
#include "cli/CliVerbs.h"
#include "cli/VerbDocument.h"
#ifndef SW_LOCAL_PUBLISHING_ONLY
#include "cli/RemotePublishVerb.h"
#include "cli/WebPublishVerb.h"
#endif
#include "model/SlidewrightDoc.h"
#include "publish/DocumentPublishing.h"
#include "script/LocalPublisher.h"
#include "script/PlayerDefaults.h"
#include "script/ScriptSettings.h"

#include <filesystem>
#include <ostream>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// The local form's options; the command's table entry lists those of both forms.
const std::vector<CliOptionDef> kLocalOptions = {
    {"--to", true},
    {"--yes", false},
};

// Where the script goes: an absolute path in an existing folder.
Result ResolveTarget(const std::string& given, std::string& target)
{
    std::error_code code;
    const fs::path absolute = fs::absolute(given, code);
    if (code || absolute.filename().empty())
        return Result::Failure("'" + given + "' is no file path");
    if (!fs::is_directory(absolute.parent_path(), code))
        return Result::Failure("the folder of '" + given + "' does not exist");
    // A file dialog never hands a folder over; taken as the script's path it
    // would be moved aside as the "backup", replacing a file of that name. A
    // device or a FIFO would be replaced by the script.
    if (Result usable = CheckSaveTarget(given); !usable)
        return usable;
    target = absolute.lexically_normal().string();
    return Result::Ok();
}

int PublishLocally(CSlidewrightDoc& document, const std::string& target, bool yes, CliContext& context)
{
    // The Player dialog that PlayDim asks for has no command-line form: stop
    // as its Cancel would.
    if (NeedsPlayerAttributes(LoadPlayDim(context.profile), document.GetPlayer()))
        return CliFail(context, "the player attributes (bitrate) must be set first");
    CliPrompt prompt(context.err, yes);
    const ScriptSettings settings = LoadScriptSettings(context.profile);
    DocumentPublishing publishing(document);
    LocalPublisher publisher(publishing, prompt, settings);
    if (!publisher.Publish(target))
        return CliFail(context, prompt.DescribeRefusal());
    if (!publisher.WroteScript())
        return CliFail(context, publisher.GetResult().GetMessage());
    if (Result saved = document.IsModified() ? document.OnSaveDocument(document.GetPathName()) : Result::Ok(); !saved)
        return CliFail(context, "published " + target + ", but cannot save the document: " + saved.GetMessage());
    if (!publisher.GetResult())
        return CliFail(context, "published " + target + ", but " + publisher.GetResult().GetMessage());
    context.out << "published " << target << " (" << publisher.GetCounts() << ")\n";
    for (const std::string& warning : publisher.GetWarnings())
        CliFail(context, warning);
    return publisher.GetWarnings().empty() ? kExitSuccess : kExitFailure;
}

} // namespace

// Publishes the document locally: the script at --to, its backup, the
// metafile; saves the document when its published script path changed.
int RunPublishVerb(const CliOptions& options, CliContext& context)
{
    if (options.Has("--password"))
        return CliUsage(context, "publish",
                        "the password is never given on the command line; set SLIDEWRIGHT_PASSWORD or type it "
                        "when asked");
#ifndef SW_LOCAL_PUBLISHING_ONLY
    if (options.Has("--remote"))
        return RunRemotePublishVerb(options, context);
    if (options.Has("--web"))
        return RunWebPublishVerb(options, context);
#endif
    const std::string remoteOption = options.FindOptionOutside(kLocalOptions);
    if (!remoteOption.empty())
        return CliUsage(context, "publish", "option '" + remoteOption + "' is for publishing with --remote");
    if (options.GetPositional().size() != 1)
        return CliUsage(context, "publish", "expected one document");
    if (!options.Has("--to"))
        return CliUsage(context, "publish", "missing --to SCRIPT.rp");

    CliPrompt openPrompt(context.err, false);
    CSlidewrightDoc document(openPrompt);
    std::string path;
    if (Result opened = OpenVerbDocument(options.GetPositional().front(), document, path); !opened)
        return CliFail(context, opened.GetMessage());
    if (document.GetRows().GetRecordCount() == 0)
        return CliFail(context, "'" + path + "' has no records to publish");
    std::string target;
    if (Result resolved = ResolveTarget(options.Get("--to"), target); !resolved)
        return CliFail(context, resolved.GetMessage());
    return PublishLocally(document, target, options.Has("--yes"), context);
}
