/*
 * Makes a new document file, optionally filled from a JSON description. The output path is checked
 * first, then a blank document is set up, the description is read and applied, and the result is
 * saved. Any error in the description ends the command before the save, so the output file is not
 * written from half a description.
 */
#include "cli/CreateVerb.h"

#include "base/SaveFile.h"
#include "base/WholeFile.h"
#include "cli/CliPrompt.h"
#include "cli/CliVerbs.h"
#include "cli/DocumentJson.h"
#include "cli/DocumentJsonError.h"
#include "model/SlidewrightDoc.h"

#include <istream>

namespace {

// A description names records and texts: as large as a document may be.
constexpr std::size_t kMaxDescriptionSize = CSlidewrightDoc::kMaxFileSize;

// The description from a file or, for "-", standard input.
nlohmann::json ReadDescription(const std::string& source, CliContext& context)
{
    std::vector<std::uint8_t> bytes;
    if (source == "-") {
        // An endless standard input stops at the limit as a file does.
        char chunk[65536];
        // A short last read sets the stream's fail state but still leaves gcount above 0, so its
        // bytes are kept; the next round reads nothing and ends the loop.
        while (context.in.read(chunk, sizeof chunk) || context.in.gcount() > 0) {
            // bytes never grows past the limit, so this subtraction cannot wrap below zero.
            if (static_cast<std::size_t>(context.in.gcount()) > kMaxDescriptionSize - bytes.size())
                throw DocumentJsonError("standard input: larger than " + FormatByteLimit(kMaxDescriptionSize));
            bytes.insert(bytes.end(), chunk, chunk + context.in.gcount());
        }
        return nlohmann::json::parse(bytes.begin(), bytes.end());
    }
    if (Result read = ReadWholeFile(source, kMaxDescriptionSize, bytes); !read)
        throw DocumentJsonError(read.GetMessage());
    return nlohmann::json::parse(bytes.begin(), bytes.end());
}

} // namespace

int RunCreateVerb(const CliOptions& options, CliContext& context)
{
    const std::vector<std::string>& args = options.GetPositional();
    if (args.empty() || args.size() > 2)
        return CliUsage(context, "create", "create takes an output file and at most one description");
    if (Result usable = CheckSaveTarget(args[0]); !usable)
        return CliFail(context, usable.GetMessage());
    CliPrompt prompt(context.err, false);
    CSlidewrightDoc doc(prompt);
    // Comes before ApplyJson, so that fields missing from the description keep the values of a new
    // document.
    doc.OnNewDocument();
    if (args.size() == 2) {
        try {
            ApplyJson(ReadDescription(args[1], context), doc);
        } catch (const nlohmann::json::exception& error) {
            return CliFail(context, "the description is no valid JSON: " + std::string(error.what()));
        } catch (const ParseError& error) {
            return CliFail(context, "the description is wrong: " + std::string(error.what()));
        }
    }
    if (Result saved = doc.OnSaveDocument(args[0]); !saved)
        return CliFail(context, saved.GetMessage());
    return kExitSuccess;
}
