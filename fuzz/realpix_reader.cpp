// Scripts come from anywhere: hand-written, downloaded, damaged. Whatever the
// bytes, the reader returns a timeline whose sizes and times are in range,
// and the import makes records the script writer reads as the script meant.
#include "base/SilentPrompt.h"
#include "import/ScriptImport.h"
#include "model/RecordKind.h"
#include "model/RecordLimits.h"
#include "model/RecordRows.h"
#include "model/SlidewrightDoc.h"
#include "preview/reader/RealPixReader.h"

#include <climits>
#include <cstddef>
#include <cstdint>
#include <string>

namespace {

// Picture names lead to files that are not there (web addresses to none),
// so no input reaches the file system.
ScriptPicture LocateNowhere(const std::string& name)
{
    ScriptPicture picture;
    picture.web = name.rfind("http", 0) == 0;
    if (!picture.web)
        picture.path = "/nonexistent-fuzz-folder/" + name;
    return picture;
}

// Each effect record stands where the writer writes it as an element:
// a fade or wipe before a picture, a fade out before a colour, an animate
// after a GIF animation; durations in tenths of a second, summing in range.
void CheckImport(const std::uint8_t* data, std::size_t size)
{
    const ImportedScript script = ImportRealPixScript(reinterpret_cast<const char*>(data), size, LocateNowhere);
    const std::vector<CRealPixRecord>& records = script.records;
    if (script.failure.empty() == records.empty())
        __builtin_trap();
    long long total = 0;
    for (std::size_t i = 0; i < records.size(); ++i) {
        const int kind = records[i].kind;
        const int next = i + 1 < records.size() ? records[i + 1].kind : 0;
        const int prev = i > 0 ? records[i - 1].kind : 0;
        if (!CheckEditorRecord(records[i]) || records[i].duration % 100 != 0)
            __builtin_trap();
        if ((kind == RecordKind::FadeIn || kind == RecordKind::CrossFade || IsWipeKind(kind)) && !IsPictureKind(next))
            __builtin_trap();
        if (kind == RecordKind::FadeOut && !IsColorKind(next))
            __builtin_trap();
        if (IsAnimateKind(kind) && prev != RecordKind::GifAnimation)
            __builtin_trap();
        total += records[i].duration;
    }
    if (total > INT_MAX)
        __builtin_trap();
    for (std::size_t i = 1; i < script.notes.size(); ++i) {
        if (script.notes[i].line < script.notes[i - 1].line)
            __builtin_trap();
    }
    if (records.empty())
        return;
    SilentPrompt prompt(false);
    CSlidewrightDoc document(prompt);
    ApplyImportedScript(script, document);
    if (!CheckEnteringRecords(RecordRows(), records) || document.BuildFile().size() > kMaxDocumentSize)
        __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string error;
    const RealPixTimeline timeline = ReadRealPixScript(reinterpret_cast<const char*>(data), size, &error);
    const RealPixHead& head = timeline.head;
    if (head.width < 1 || head.width > kMaxDisplaySide || head.height < 1 || head.height > kMaxDisplaySide)
        __builtin_trap();
    if (head.duration < 0 || (!error.empty() && !timeline.effects.empty()))
        __builtin_trap();
    // The warnings stay bounded and in line order.
    if (timeline.warnings.size() > kMaxRealPixWarnings + 1000)
        __builtin_trap();
    for (std::size_t i = 1; i < timeline.warnings.size(); ++i) {
        if (timeline.warnings[i].line < timeline.warnings[i - 1].line)
            __builtin_trap();
    }
    for (const RealPixEffect& effect : timeline.effects) {
        if (effect.start < 0 || effect.duration < 0 || (effect.target != 0 && !timeline.FindImage(effect.target)))
            __builtin_trap();
    }
    CheckImport(data, size);
    return 0;
}
