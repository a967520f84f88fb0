#include "cli/WebPublishVerb.h"

#include "cli/CliPrompt.h"
#include "cli/CliVerbs.h"
#include "cli/InterruptFlag.h"
#include "cli/VerbDocument.h"
#include "model/SlidewrightDoc.h"
#include "script/PlayerDefaults.h"
#include "script/ScriptSettings.h"
#include "web/WebPublisher.h"

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <system_error>

namespace {

// For the tests alone: SLIDEWRIGHT_TEST_STOP_AT=STEP stops the process
// (SIGSTOP) at that step of the run ("building", "swap", "swapped",
// "moving"), so a test can signal or kill it exactly there;
// SLIDEWRIGHT_TEST_SWAP=move takes the way for systems that cannot exchange
// two folders.
void UseTestHooks(WebPublisher& publisher)
{
    if (const char* step = std::getenv("SLIDEWRIGHT_TEST_STOP_AT"); step != nullptr && *step != '\0') {
        const std::string stopAt = step;
        publisher.SetStepHook([stopAt](std::string_view reached) {
            if (reached == stopAt)
                std::raise(SIGSTOP);
        });
    }
    if (const char* swap = std::getenv("SLIDEWRIGHT_TEST_SWAP"); swap != nullptr && std::string(swap) == "move")
        publisher.SetSwap(PageFolder::Swap::Move);
}

} // namespace

int RunWebPublishVerb(const CliOptions& options, CliContext& context)
{
    const std::string other = options.FindOptionOutside({{"--web", true}});
    if (!other.empty())
        return CliUsage(context, "publish", "option '" + other + "' is not for publishing with --web");
    if (options.GetPositional().size() != 1)
        return CliUsage(context, "publish", "expected one document");
    const std::string folder = options.Get("--web");
    if (folder.empty())
        return CliUsage(context, "publish", "--web needs a folder");
    // A device, a FIFO or a file where the page would go: refused before any work.
    std::error_code status;
    if (const auto kind = std::filesystem::symlink_status(folder, status);
        std::filesystem::exists(kind) && !std::filesystem::is_directory(kind))
        return CliFail(context, "'" + folder + "' is not a folder");

    CliPrompt prompt(context.err, false);
    CSlidewrightDoc document(prompt);
    std::string path;
    if (Result opened = OpenVerbDocument(options.GetPositional().front(), document, path); !opened)
        return CliFail(context, opened.GetMessage());
    if (document.GetRows().GetRecordCount() == 0)
        return CliFail(context, "'" + path + "' has no records to publish");
    if (NeedsPlayerAttributes(LoadPlayDim(context.profile), document.GetPlayer()))
        return CliFail(context, "the player attributes (bitrate) must be set first");
    WebPublisher publisher(document, LoadScriptSettings(context.profile));
    // Ctrl+C, a kill or a closed terminal stop the run, which removes what it built.
    InterruptFlag interrupt;
    publisher.SetStopCheck([&interrupt] { return interrupt.IsRaised(); });
    UseTestHooks(publisher);
    const Result published = publisher.Publish(folder);
    if (!published)
        return CliFail(context, published.GetMessage());
    context.out << "published " << folder << " (index.html, " << publisher.GetScriptName() << ", "
                << publisher.GetCopied() << " pictures copied, " << publisher.GetKept() << " unchanged)\n";
    for (const std::string& refused : publisher.GetRefused())
        CliFail(context, refused);
    return publisher.GetRefused().empty() ? kExitSuccess : kExitFailure;
}
