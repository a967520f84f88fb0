/*
 * Gathers warnings about one script or document from three sources: the opened clip, its check of
 * the picture files, and the notes made here on ambiguous picture names. They are merged, ordered
 * by line and printed, and any warning at all makes the exit code a failure.
 */
#include "cli/CliVerbs.h"

#include "base/ui/CoreText.h"
#include "cli/ClipWarnings.h"
#include "preview/PictureName.h"
#include "preview/PreviewClip.h"

#include <QFileInfo>

#include <algorithm>
#include <ostream>

namespace {

// Where a picture name could be read two ways, which one found the file.
std::vector<RealPixWarning> GetPictureNameNotes(const PreviewClip& clip, const QString& scriptFolder)
{
    std::vector<RealPixWarning> notes;
    for (const RealPixImage& image : clip.GetTimeline().images) {
        const PictureLookup lookup = FindPictureFile(image.name, scriptFolder);
        const std::string quoted = "picture name \"" + image.name + "\"";
        // At most one note per image: the case where only the name as written led to a file is
        // tested first, then the case where both readings did.
        if (lookup.asWritten)
            notes.push_back({image.line, quoted + " read as a URL is " + ToCoreText(lookup.asUrl) +
                                             ", which does not exist; the file named as written is used: " +
                                             ToCoreText(lookup.path)});
        else if (lookup.bothExist)
            notes.push_back({image.line, quoted +
                                             " names two files, read as a URL and as written; the URL's is used: " +
                                             ToCoreText(lookup.path)});
    }
    return notes;
}

} // namespace

// Prints what a player skips or assumes in a script (or in the script a
// document would publish), one warning a line with its line number.
int RunLintVerb(const CliOptions& options, CliContext& context)
{
    if (options.GetPositional().size() != 1)
        return CliUsage(context, "lint", "expected one script or document");
    const std::string path = options.GetPositional().front();
    PreviewClip clip;
    if (Result opened = clip.Open(FromCoreText(path)); !opened)
        return CliFail(context, opened.GetMessage());
    std::vector<RealPixWarning> warnings = clip.GetWarnings();
    // The picture names are looked up from the absolute folder of the file given on the command
    // line.
    for (std::vector<RealPixWarning> more :
         {clip.CheckPictureFiles(), GetPictureNameNotes(clip, QFileInfo(FromCoreText(path)).absolutePath())})
        warnings.insert(warnings.end(), more.begin(), more.end());
    std::stable_sort(warnings.begin(), warnings.end(),
                     [](const RealPixWarning& a, const RealPixWarning& b) { return a.line < b.line; });
    PrintClipWarnings(context.out, path, warnings);
    // Name notes count too, so a script whose pictures were all found can still end with
    // kExitFailure.
    return warnings.empty() ? kExitSuccess : kExitFailure;
}
