#include "cli/CliCommands.h"
#include "cli/ClipWarnings.h"
#include "preview/PreviewClip.h"

#include <ostream>

// Prints what a player skips or assumes in a script (or in the script a
// document would publish), one warning a line with its line number.
int RunLintCommand(const CliOptions& options, CliContext& context)
{
    if (options.GetPositional().size() != 1)
        return CliUsage(context, "lint", "expected one script or document");
    const std::string path = options.GetPositional().front();
    PreviewClip clip;
    QString problem;
    if (!clip.Open(QString::fromStdString(path), &problem))
        return CliFail(context, problem.toStdString());
    std::vector<RealPixWarning> warnings = clip.GetWarnings();
    for (RealPixWarning& warning : clip.CheckPictureFiles())
        warnings.push_back(std::move(warning));
    PrintClipWarnings(context.out, path, warnings);
    return warnings.empty() ? kExitSuccess : kExitFailure;
}
