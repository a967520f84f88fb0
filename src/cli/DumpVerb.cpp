#include "cli/DumpVerb.h"

#include "cli/CliPrompt.h"
#include "cli/CliVerbs.h"
#include "cli/DocumentJson.h"
#include "model/SlidewrightDoc.h"

#include <ostream>

int RunDumpVerb(const CliOptions& options, CliContext& context)
{
    const std::vector<std::string>& args = options.GetPositional();
    if (args.size() != 1)
        return CliUsage(context, "dump", "dump takes one document");
    CliPrompt prompt(context.err, false); // prints the identifier warning and goes on
    CSlidewrightDoc doc(prompt);
    if (Result opened = doc.OnOpenDocument(args[0]); !opened)
        return CliFail(context, opened.GetMessage());
    // Texts from other programs may not be UTF-8; such bytes show as U+FFFD.
    context.out << DocumentToJson(doc).dump(2, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
    return kExitSuccess;
}
