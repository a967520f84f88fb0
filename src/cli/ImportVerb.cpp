/*
 * Turns a script into a saved document in one pass: import, report the notes, apply the result to
 * a fresh document, save it.
 */
#include "cli/ImportVerb.h"

#include "base/ui/CoreText.h"
#include "cli/CliPrompt.h"
#include "import/ScriptImport.h"
#include "model/SlidewrightDoc.h"
#include "preview/PlayerPictureLocator.h"

#include <QFileInfo>

#include <ostream>

int RunImportVerb(const CliOptions& options, CliContext& context)
{
    if (options.GetPositional().size() != 1 || !options.Has("-o") || options.Get("-o").empty())
        return CliUsage(context, "import", "import takes one script and -o DOC.rps");
    const std::string& path = options.GetPositional().front();
    // The folder is made absolute, so the locator does not depend on the working folder.
    const QString folder = QFileInfo(FromCoreText(path)).absolutePath();
    ImportedScript script = ImportRealPixFile(path, MakePlayerPictureLocator(folder));
    // Printed before the failure check, so the notes appear even when the import fails.
    context.err << FormatImportNotes(path, script.notes);
    if (!script.failure.empty())
        return CliFail(context, path + ": " + script.failure);
    // Taken now because the script is moved from below and its notes cannot be relied on after
    // that.
    const bool whole = script.notes.empty();
    CliPrompt prompt(context.err, false);
    CSlidewrightDoc document(prompt);
    ApplyImportedScript(std::move(script), document);
    if (Result saved = document.OnSaveDocument(options.Get("-o")); !saved)
        return CliFail(context, saved.GetMessage());
    return whole ? kExitSuccess : kExitFailure;
}
