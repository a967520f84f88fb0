#pragma once

#include "base/Result.h"
#include "script/ScriptSettings.h"

#include <string>
#include <vector>

class PictureList;
class PublishingDocument;
class UserPrompt;

// Publish Locally after the file choice: the script goes into the chosen
// file (an earlier one becomes its .bak backup; when that backup cannot be
// made the earlier script stays and nothing is written), the chosen path
// becomes the document's published script path once the script is there, and
// with GenRAM on the metafile is written beside it. A script path that is the
// document itself (or whose backup would be) is refused. Pictures stay where they are; the script names them
// with file URLs.
class LocalPublisher {
public:
    LocalPublisher(PublishingDocument& document, UserPrompt& prompt, const ScriptSettings& settings);

    // False when the user answered No to a picture question; then nothing
    // was written and the document is unchanged.
    bool Publish(const std::string& chosenPath);

    // The counts text of the last script written ("" before one).
    const std::string& GetCounts() const { return m_counts; }
    // Whether the last Publish put a complete script at the chosen path, and
    // what it wrote: Ok, or what failed (the script or the metafile), which
    // the editor and the command-line tool show.
    bool WroteScript() const { return m_wroteScript; }
    const Result& GetResult() const { return m_result; }
    // The files picture records name that are no JPEG, GIF or PNG, each as
    // "PATH is not a JPEG, GIF or PNG picture": the script still names them.
    const std::vector<std::string>& GetWarnings() const { return m_warnings; }

    // The command is enabled for a saved document with at least one record.
    static bool CanPublish(const std::string& pathName, int recordCount);
    // The folder the Save dialog opens in: that of the last local script, or
    // "" to let the file picker use its remembered "ExportFile" folder.
    static std::string GetInitialFolder(const std::string& publishedScript);
    // The file name the Save dialog proposes: the title up to its last ".",
    // or "script" for an empty title.
    static std::string ProposeScriptName(const std::string& title);
    // "show.rp" -> "show.bak" (the ".rp" replaced), "show.txt" ->
    // "show.txt.bak" (any other name keeps all of it), always in the script's folder.
    static std::string GetBackupPath(const std::string& scriptPath);
    // Puts text at scriptPath, an earlier file there becoming its backup.
    // Refuses a path that is the document itself or whose backup would be,
    // and replaces nothing when the backup cannot be made.
    static Result SaveScriptFile(const std::string& scriptPath, const std::string& text,
                                 const std::string& documentPath);

private:
    bool ConfirmPictures(const PictureList& pictures);
    Result SaveScript(const std::string& chosenPath, const PictureList& pictures);
    Result WriteMetafileFor(const std::string& chosenPath);

    PublishingDocument& m_document;
    UserPrompt& m_prompt;
    ScriptSettings m_settings;
    std::string m_counts;
    std::vector<std::string> m_warnings;
    bool m_wroteScript = false;
    Result m_result = Result::Ok();
};
