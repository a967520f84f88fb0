/*
 * Words the sequence check's findings as comments inside the script. FormatReportEntry builds the
 * heading, takes the explanation from GetScriptMessage and has FormatComment lay out both;
 * FormatCounts words the totals. Counting is left to the caller.
 */
#include "script/ScriptReport.h"

#include "base/Format.h"
#include "script/ScriptText.h"

const char* GetScriptMessage(int number)
{
    switch (number) {
    case ScriptMessage::FadeIn:
        return "A 'fadein' record defines a transition from a color to an image.";
    case ScriptMessage::FadeOut:
        return "A 'fadeout' record defines a transition from an image to a color.";
    case ScriptMessage::CrossFade:
        return "A 'crossfade' record defines a transition from one image to another.";
    case ScriptMessage::Wipe:
        return "A 'wipe' record defines a transition from one image to another.";
    case ScriptMessage::MissingEffect:
        return "Missing effect between two pictures.";
    case ScriptMessage::PlayerDimensions:
        return "Player dimensions haven't been initialized.";
    case ScriptMessage::Animate:
        return "An 'animate' record must be preceded by a GIF animation.";
    // An unknown number gives an empty text, so a verbose entry then gets a blank comment line.
    default:
        return "";
    }
}

std::string FormatReportEntry(const std::string& ind1, bool verbose, const std::string& title, int recordNumber,
                              int message, ReportClass reportClass)
{
    // FormatComment keeps 68 characters; "Syntax error: " takes 14 of them, which leaves 54 for
    // the title and record number.
    std::string first = Format("Syntax %s: ", reportClass == ReportClass::Error ? "error" : "warning");
    if (recordNumber != 0)
        first += Format("%s, record %d", title.c_str(), recordNumber);
    std::string entry = "\n";
    entry += FormatComment(ind1, first);
    // Only the explanation depends on verbose; the heading is written either way.
    if (verbose)
        entry += FormatComment(ind1, GetScriptMessage(message));
    return entry;
}

std::string FormatCounts(int errors, int warnings)
{
    return Format("%d error(s), %d warning(s)", errors, warnings);
}
