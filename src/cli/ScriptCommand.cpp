/*
 * Turns one document into script text on the context's output stream. Arguments are parsed and
 * settings settled before the document is opened, so a usage error ends the command early. The
 * document's rows then feed both the picture list and WriteScript, and nothing reaches the output
 * until the checks before it have passed.
 */
#include "cli/CliCommands.h"
#include "cli/CliOptions.h"
#include "cli/CliPrompt.h"
#include "model/SlidewrightDoc.h"
#include "script/DocumentPublishing.h"
#include "script/PathText.h"
#include "script/PictureList.h"
#include "script/ScriptSettings.h"
#include "script/ScriptWriter.h"

#include <filesystem>
#include <ostream>
#include <system_error>

namespace {

const std::vector<CliOptionSpec> kScriptOptions = {
    {"--remote", false},     {"--name", true},    {"--indent", true},
    {"--time-format", true}, {"--verbose", true}, {"--use-names", true},
};

// The profile's settings (the defaults without one), then the options.
bool ReadSettings(const CliOptions& options, const Profile* profile, ScriptSettings& settings, std::string& error)
{
    // Loaded before the options are read: the other way round, the profile's values would
    // overwrite what the user typed.
    settings = profile ? LoadScriptSettings(*profile) : ScriptSettings{};
    // The chain stops at the first option refused, so settings may be partly updated on false and
    // must not be used then.
    return options.GetInt("--indent", 0, 10, settings.indent, error) &&
           options.GetInt("--time-format", 0, 1, settings.timeFormat, error) &&
           options.GetInt("--verbose", 0, 1, settings.verbose, error) &&
           options.GetInt("--use-names", 0, 1, settings.useName, error);
}

} // namespace

// Prints the script that publishing would write, byte for byte (CR LF line ends).
int RunScriptCommand(const std::vector<std::string>& args, CliContext& context)
{
    CliOptions options;
    std::string error;
    if (!options.Parse(args, kScriptOptions, error))
        return CliUsage(context, "script", error);
    if (options.GetPositional().size() != 1)
        return CliUsage(context, "script", "expected one document");
    ScriptSettings settings;
    if (!ReadSettings(options, context.profile, settings, error))
        return CliUsage(context, "script", error);

    std::error_code code;
    const std::string path = std::filesystem::absolute(options.GetPositional().front(), code).string();
    CliPrompt prompt(context.err, false);
    CSlidewrightDoc document(prompt);
    if (!document.OnOpenDocument(path))
        return CliFail(context, "cannot open '" + path + "': " + document.GetLastError());

    // Without --name, a document at /tmp/show.rps gives the name "show.rp".
    const std::string name = options.Get("--name", RemoveExtension(GetPathFileName(path)) + ".rp");
    const PublishMode mode = options.Has("--remote") ? PublishMode::Remote : PublishMode::Local;
    const PictureList pictures = CollectPictures(document.GetRows());
    WriteScript(context.out, document.GetRows(), MakeScriptDocument(document), pictures, name, mode, settings);
    // Buffered text may fail only when it is really written, for example on a full disk; flushing
    // first lets the test below see that.
    context.out.flush();
    if (!context.out)
        return CliFail(context, "cannot write the script");
    return kExitSuccess;
}
