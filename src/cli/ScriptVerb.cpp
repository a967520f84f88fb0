#include "cli/CliPrompt.h"
#include "cli/CliVerbs.h"
#include "model/SlidewrightDoc.h"
#include "script/PathText.h"
#include "script/PictureList.h"
#include "script/ScriptDocument.h"
#include "script/ScriptSettings.h"
#include "script/ScriptWriter.h"

#include <filesystem>
#include <ostream>
#include <system_error>

namespace {

// The profile's settings, then the options.
bool ReadSettings(const CliOptions& options, const Profile& profile, ScriptSettings& settings, std::string& error)
{
    settings = LoadScriptSettings(profile);
    return options.GetInt("--indent", 0, 10, settings.indent, error) &&
           options.GetInt("--time-format", 0, 1, settings.timeFormat, error) &&
           options.GetInt("--verbose", 0, 1, settings.verbose, error) &&
           options.GetInt("--use-names", 0, 1, settings.useName, error);
}

} // namespace

// Prints the script that publishing would write, byte for byte (CR LF line ends).
int RunScriptVerb(const CliOptions& options, CliContext& context)
{
    if (options.GetPositional().size() != 1)
        return CliUsage(context, "script", "expected one document");
    ScriptSettings settings;
    std::string error;
    if (!ReadSettings(options, context.profile, settings, error))
        return CliUsage(context, "script", error);

    std::error_code code;
    const std::string path = std::filesystem::absolute(options.GetPositional().front(), code).string();
    CliPrompt prompt(context.err, false);
    CSlidewrightDoc document(prompt);
    if (Result opened = document.OnOpenDocument(path); !opened)
        return CliFail(context, "cannot open '" + path + "': " + opened.GetMessage());

    const std::string name = options.Get("--name", RemoveExtension(GetPathFileName(path)) + ".rp");
    const PublishMode mode = options.Has("--remote") ? PublishMode::Remote : PublishMode::Local;
    const PictureList pictures = CollectPictures(document.GetRows());
    WriteScript(context.out, document.GetRows(), MakeScriptDocument(document), pictures, name, mode, settings);
    context.out.flush();
    if (!context.out)
        return CliFail(context, "cannot write the script");
    return kExitSuccess;
}
