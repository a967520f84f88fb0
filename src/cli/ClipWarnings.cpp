/*
 * Turns the renderer's picture problems into warnings tied to script lines, and prints warnings in
 * a form that starts with the script's path.
 */
#include "cli/ClipWarnings.h"

#include "base/ui/CoreText.h"

#include "preview/FrameRenderer.h"
#include "preview/PreviewClip.h"

void PrintClipWarnings(std::ostream& out, const std::string& path, const std::vector<RealPixWarning>& warnings)
{
    for (const RealPixWarning& warning : warnings) {
        out << path;
        // A line of zero or less stands for the whole script and gives "show.rp: message".
        if (warning.line > 0)
            out << ':' << warning.line;
        out << ": " << warning.message << '\n';
    }
    out.flush();
}

std::vector<RealPixWarning> GetRenderWarnings(const PreviewClip& clip, const FrameRenderer& renderer)
{
    std::vector<RealPixWarning> warnings;
    for (const PictureProblem& problem : renderer.GetPictures().GetProblems())
        warnings.push_back(
            {clip.GetImageLine(problem.handle), ToCoreText(problem.message) + "; a placeholder was shown"});
    return warnings;
}
