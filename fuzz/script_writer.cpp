// The script writer over arbitrary presentations and document texts: kinds,
// durations, links and summary comments come from the input. Whatever they
// are, the script must be complete: it ends with the closing tag and every
// line ends with CR LF.
#include "model/RecordRows.h"
#include "model/TimeStamp.h"
#include "script/PictureList.h"
#include "script/ScriptWriter.h"

#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

namespace {

// The first byte is a length, capped at the bytes after it, and the caller's pointer and size move
// past both, so successive calls take successive texts. With 5 bytes left and a first byte of 200
// the text is 4 bytes long and nothing remains. Empty input gives an empty text and moves nothing.
std::string TakeText(const std::uint8_t*& data, std::size_t& size)
{
    const std::size_t length = size == 0 ? 0 : std::min<std::size_t>(data[0], size - 1);
    std::string text(reinterpret_cast<const char*>(data) + (size ? 1 : 0), length);
    const std::size_t used = size == 0 ? 0 : length + 1;
    data += used;
    size -= used;
    return text;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 2)
        return 0;
    ScriptSettings settings;
    // One byte feeds two settings: 133 gives an indent of 1 (133 % 12) and, its top bit being set,
    // a time format of 1.
    settings.indent = data[0] % 12;
    settings.timeFormat = data[0] >> 7;
    settings.verbose = (data[1] & 1) != 0;
    settings.useName = (data[1] & 2) != 0;
    data += 2;
    size -= 2;

    ScriptDocument document;
    document.title = TakeText(data, size);
    document.hasSummary = true;
    document.summaryComments = TakeText(data, size);
    document.summaryTitle = TakeText(data, size);
    document.player.width = 320;
    document.player.height = 240;

    RecordRows rows;
    const TimeValue never = DefaultStamp();
    // Each pass takes at least two bytes, so the loop ends; the cap of 200 records bounds the work
    // for one input.
    while (size >= 2 && rows.GetRecordCount() < 200) {
        const int kind = data[0] % 35;
        const int duration = data[1] * 100;
        data += 2;
        size -= 2;
        const std::string text = TakeText(data, size);
        rows.InsertRecordRow(kind, duration, text, static_cast<ColorValue>(kind * 4099), text, never, -1);
    }

    const PictureList pictures = CollectPictures(rows);
    std::ostringstream out;
    WriteScript(out, rows, document, pictures, "fuzz.rp", PublishMode::Local, settings);
    const std::string script = out.str();
    // The tag and its line end are 9 characters. The size is tested first, as the unsigned
    // subtraction would wrap on a shorter script.
    if (script.size() < 9 || script.compare(script.size() - 9, 9, "</imfl>\r\n") != 0)
        std::abort();
    for (std::size_t i = 0; i < script.size(); ++i) {
        if (script[i] == '\n' && (i == 0 || script[i - 1] != '\r'))
            std::abort();
    }
    return 0;
}
