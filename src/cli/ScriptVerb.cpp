/*
 * Prints the script of one document: settings first, then the document, then the text built from
 * its rows. ReadSettings lays the options over the profile, and OpenVerbDocument yields the
 * absolute path from which the default script name is made. Wrong usage ends in CliUsage, while a
 * document that cannot be opened or a failed write ends in CliFail.
 */
#include "cli/CliPrompt.h"
#include "cli/CliVerbs.h"
#include "cli/VerbDocument.h"
#include "model/SlidewrightDoc.h"
#include "script/PathText.h"
#include "script/PictureList.h"
#include "script/ScriptDocument.h"
#include "script/ScriptSettings.h"
#include "script/ScriptWriter.h"

#include <ostream>

namespace {

// The profile's settings, then the options.
Result ReadSettings(const CliOptions& options, const Profile& profile, ScriptSettings& settings)
{
    settings = LoadScriptSettings(profile);
    struct Number {
        const char* name;
        int max;
        int* value;
    };
    // Each entry points into the caller's settings, so a value read in the loop lands there
    // directly. The lower bound is 0 for all four: --indent takes 0 to 10, the others 0 or 1.
    const Number numbers[] = {{"--indent", 10, &settings.indent},
                              {"--time-format", 1, &settings.timeFormat},
                              {"--verbose", 1, &settings.verbose},
                              {"--use-names", 1, &settings.useName}};
    for (const Number& number : numbers) {
        // Options earlier in the table are already stored when a later one fails, so the caller
        // drops settings on failure.
        if (Result given = options.GetInt(number.name, 0, number.max, *number.value); !given)
            return given;
    }
    return Result::Ok();
}

} // namespace

// Prints the script that publishing would write, byte for byte (CR LF line ends).
int RunScriptVerb(const CliOptions& options, CliContext& context)
{
    if (options.GetPositional().size() != 1)
        return CliUsage(context, "script", "expected one document");
    ScriptSettings settings;
    if (Result read = ReadSettings(options, context.profile, settings); !read)
        return CliUsage(context, "script", read.GetMessage());

    // Declared before the document that refers to it, so it is destroyed after it.
    CliPrompt prompt(context.err, false);
    CSlidewrightDoc document(prompt);
    std::string path;
    if (Result opened = OpenVerbDocument(options.GetPositional().front(), document, path); !opened)
        return CliFail(context, opened.GetMessage());

    const std::string name = options.Get("--name", RemoveExtension(GetPathFileName(path)) + ".rp");
    const PublishMode mode = options.Has("--remote") ? PublishMode::Remote : PublishMode::Local;
    const PictureList pictures = CollectPictures(document.GetRows());
    WriteScript(context.out, document.GetRows(), MakeScriptDocument(document), pictures, name, mode, settings);
    context.out.flush();
    // Tested after the flush, so a write that fails late still changes the exit code.
    if (!context.out)
        return CliFail(context, "cannot write the script");
    return kExitSuccess;
}
