/*
 * Turns RealPix script text into an ImportedScript of records, player settings, summary texts and
 * notes, and puts such a result into a document. Both entry points, for text in memory and for a
 * file, read the text twice, once for the timeline and once for the writer's comments, and meet in
 * ImportTimeline, which builds and checks the records. Trouble comes back in the failure text, so
 * a caller looks there before handing the result to ApplyImportedScript, which does not look
 * itself.
 */
#include "import/ScriptImport.h"

#include "base/WholeFile.h"
#include "import/RecordTimeline.h"
#include "import/WriterComments.h"
#include "model/RecordLimits.h"
#include "model/RecordRows.h"
#include "model/SlidewrightDoc.h"
#include "model/SummaryInfo.h"
#include "preview/reader/RealPixReader.h"

#include <algorithm>

namespace {

ImportedScript Failure(const std::string& why)
{
    // A fresh result, so no records, notes or player settings gathered earlier travel with the
    // failure.
    ImportedScript script;
    script.failure = why;
    return script;
}

// The records of a timeline read from a script with these comments.
ImportedScript ImportTimeline(const RealPixTimeline& timeline, const WriterComments& comments,
                              const PictureLocator& locate)
{
    ImportedScript script;
    // The builder writes its notes straight into script.notes through a reference. Build has to
    // run before TakeRecords, which moves the finished list out.
    RecordTimeline records(timeline, comments.headLine, locate, script.notes);
    records.Build();
    script.records = records.TakeRecords();
    script.player.width = comments.playerSizeUnset ? 0 : timeline.head.width;
    script.player.height = comments.playerSizeUnset ? 0 : timeline.head.height;
    script.player.bitrate = timeline.head.bitrate;
    script.player.background = ToColorValue(timeline.head.background);
    script.player.url = timeline.head.url;
    script.title = timeline.head.title;
    script.author = timeline.head.author;
    script.comments = comments.description;
    if (!timeline.head.copyright.empty())
        script.comments += (script.comments.empty() ? "" : "\r\n") + ("Copyright: " + timeline.head.copyright);
    std::stable_sort(script.notes.begin(), script.notes.end(),
                     [](const RealPixWarning& a, const RealPixWarning& b) { return a.line < b.line; });
    // An empty list keeps its notes beside the failure, while records that fail the check below
    // are replaced as a whole, notes included.
    if (script.records.empty())
        script.failure = "nothing to import: the script shows no picture, colour or effect that records can hold";
    // The records stay within what the document reader opens; the one check
    // every way into the records passes confirms it.
    else if (const Result fits = CheckEnteringRecords(RecordRows(), script.records); !fits)
        script = Failure(fits.GetMessage());
    return script;
}

} // namespace

ImportedScript ImportRealPixScript(const char* data, std::size_t size, const PictureLocator& locate)
{
    std::string error;
    const RealPixTimeline timeline = ReadRealPixScript(data, size, &error);
    if (!error.empty())
        return Failure(error);
    return ImportTimeline(timeline, ReadWriterComments(std::string_view(data, size)), locate);
}

ImportedScript ImportRealPixFile(const std::string& path, const PictureLocator& locate)
{
    std::vector<std::uint8_t> bytes;
    if (const Result read = ReadWholeFile(path, kMaxRealPixScriptSize, bytes); !read)
        return Failure(read.GetMessage());
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    std::string error;
    const RealPixTimeline timeline = ReadRealPixScript(text.data(), text.size(), &error);
    if (!error.empty())
        return Failure(error);
    // Must be read before the swap below: text only views bytes and dangles once they are freed.
    // The result owns its strings, so it outlasts them.
    const WriterComments comments = ReadWriterComments(text);
    // The text is not needed beside the records.
    std::vector<std::uint8_t>().swap(bytes);
    return ImportTimeline(timeline, comments, locate);
}

void ApplyImportedScript(ImportedScript script, CSlidewrightDoc& document)
{
    document.OnNewDocument();
    document.SetRecords(std::move(script.records));
    document.SetPlayer(script.player);
    CSummaryInfo& summary = *document.GetSummaryInfo();
    // The script's own texts, an empty author too: the script it writes
    // again names whom the script named.
    summary.SetTitle(script.title);
    summary.SetAuthor(script.author);
    summary.SetComments(script.comments);
    document.NoteChange();
}

// Each note ends in a newline, and an empty list gives an empty string.
std::string FormatImportNotes(const std::string& scriptName, const std::vector<RealPixWarning>& notes)
{
    std::string text;
    for (const RealPixWarning& note : notes) {
        text += scriptName;
        if (note.line > 0)
            text += ":" + std::to_string(note.line);
        text += ": " + note.message + "\n";
    }
    return text;
}
