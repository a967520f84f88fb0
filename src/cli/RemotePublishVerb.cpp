#include "cli/RemotePublishVerb.h"

#include "base/CancelFlag.h"
#include "base/MemoryProfile.h"
#include "cli/CliPrompt.h"
#include "cli/CliVerbs.h"
#include "model/SlidewrightDoc.h"
#include "publish/DocumentPublishing.h"
#include "publish/RememberedPasswords.h"
#include "publish/RemoteDialogState.h"
#include "publish/RemotePublisher.h"
#include "publish/RemoteSettings.h"
#include "publish/TransferProgressText.h"
#include "script/PlayerDefaults.h"

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <ostream>

#include <termios.h>
#include <unistd.h>

namespace {

constexpr const char* kUsage = "publish";

// Progress lines go to standard error, one per step. On a terminal the
// pictures also get a counter on the last line, redrawn as bytes go out.
class CliFeedback : public PublishFeedback {
public:
    CliFeedback(std::ostream& err, bool terminal) : m_err(err), m_terminal(terminal) {}
    void SetProgressText(const std::string& text) override
    {
        if (text.empty()) {
            if (m_counter)
                m_err << '\n';
            m_counter = false;
            return;
        }
        if (m_counter)
            m_err << "\r\033[K";
        m_err << text << '\n';
        if (m_counter)
            m_err << m_lastCounter << std::flush;
    }
    void BeginWaitCursor() override {}
    void EndWaitCursor() override {}
    void FocusField(RemoteField) override {}
    void ShowTransferProgress(const TransferProgress& progress) override
    {
        if (!m_terminal || progress.picturesToSend == 0)
            return;
        m_lastCounter = "Sent: " + FormatTransferProgress(progress);
        m_err << "\r\033[K" << m_lastCounter << std::flush;
        m_counter = true;
    }

private:
    std::ostream& m_err;
    bool m_terminal;
    bool m_counter = false;
    std::string m_lastCounter;
};

// Ctrl+C during a run asks it to stop; the document is then saved with the
// stamps of what was sent. The earlier handler comes back afterwards.
CancelFlag g_interrupted;

extern "C" void OnInterrupt(int)
{
    g_interrupted.Request();
}

class InterruptScope {
public:
    InterruptScope()
    {
        g_interrupted.Clear();
        struct sigaction action {};
        action.sa_handler = OnInterrupt;
        sigemptyset(&action.sa_mask);
        sigaction(SIGINT, &action, &m_previous);
    }
    ~InterruptScope() { sigaction(SIGINT, &m_previous, nullptr); }
    InterruptScope(const InterruptScope&) = delete;
    InterruptScope& operator=(const InterruptScope&) = delete;

private:
    struct sigaction m_previous {};
};

struct RemoteOptions {
    std::string document;
    RemoteFields fields;
    bool yes = false;
};

// The remote form's options; the command's table entry lists those of both forms.
const std::vector<CliOptionDef> kRemoteOptions = {
    {"--remote", true}, {"--server", true}, {"--dir", true}, {"--user", true}, {"--yes", false},
};

// Empty on success, else what was wrong.
std::string ReadOptions(const CliOptions& given, RemoteOptions& options)
{
    const std::string localOption = given.FindOptionOutside(kRemoteOptions);
    if (!localOption.empty())
        return "option '" + localOption + "' is not for publishing with --remote";
    const std::string method = given.Get("--remote");
    if (method != "dav" && method != "ftp")
        return "--remote takes dav or ftp";
    options.fields.method = method == "ftp" ? kFtpMethod : kDavMethod;
    options.fields.server = given.Get("--server");
    options.fields.directory = given.Get("--dir");
    options.fields.user = given.Get("--user");
    options.yes = given.Has("--yes");
    if (given.GetPositional().size() > 1)
        return "publish takes one document";
    if (given.GetPositional().empty())
        return "publish needs a document";
    // A bare "show.rps" is in the working folder: the backup, the local
    // script and the metafile go beside it there.
    std::error_code error;
    options.document = std::filesystem::absolute(given.GetPositional().front(), error).lexically_normal().string();
    if (error)
        return "'" + given.GetPositional().front() + "' is no file path";
    if (options.fields.server.empty())
        return "remote publishing needs --remote dav|ftp and --server HOST[:PORT]";
    return "";
}

std::string ReadPassword(CliContext& context)
{
    if (const char* given = std::getenv("SLIDEWRIGHT_PASSWORD"))
        return given;
    const bool terminal = &context.in == &std::cin && isatty(STDIN_FILENO);
    termios saved{};
    if (terminal) {
        context.err << "Password: " << std::flush;
        tcgetattr(STDIN_FILENO, &saved);
        termios quiet = saved;
        quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet);
    }
    std::string password;
    std::getline(context.in, password);
    if (terminal) {
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved);
        context.err << '\n';
    }
    if (!password.empty() && password.back() == '\r')
        password.pop_back();
    return password;
}

long ReadSeconds(const char* name, long fallback)
{
    const char* text = std::getenv(name);
    if (text == nullptr)
        return fallback;
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    return end != text && *end == '\0' && value > 0 ? value : fallback;
}

} // namespace

int RunRemotePublishVerb(const CliOptions& given, CliContext& context)
{
    RemoteOptions options;
    const std::string problem = ReadOptions(given, options);
    if (!problem.empty())
        return CliUsage(context, kUsage, problem);

    Profile& profile = context.profile;
    CliPrompt prompt(context.err, options.yes);
    CSlidewrightDoc doc(prompt);
    if (Result opened = doc.OnOpenDocument(options.document); !opened)
        return CliFail(context, opened.GetMessage());
    if (doc.GetRows().GetRecordCount() < 1)
        return CliFail(context, "the document holds no record to publish");
    if (NeedsPlayerAttributes(LoadPlayDim(profile), doc.GetPlayer()))
        return CliFail(context, "the player attributes (bitrate) must be set first");

    const std::string password = ReadPassword(context);

    DocumentPublishing document(doc);
    CliFeedback feedback(context.err, &context.err == &std::cerr && isatty(STDERR_FILENO));
    RememberedPasswords passwords; // none: the command line asks every time
    CRemotePublisher publisher(document, profile, prompt, feedback, passwords);
    // Hidden knobs for tests and slow networks.
    publisher.SetLimits({ReadSeconds("SLIDEWRIGHT_CONNECT_TIMEOUT", 30), ReadSeconds("SLIDEWRIGHT_STALL_TIMEOUT", 60),
                         ReadSeconds("SLIDEWRIGHT_SLOW_BYTES_PER_SECOND", 100)});
    if (!publisher.Prepare())
        return CliFail(context, prompt.DescribeRefusal());
    // The options stand for what a user types into the dialog: a server or
    // directory other than the last one sends every picture again.
    RemoteDialogState dialog(profile, passwords, publisher.GetData());
    dialog.SetMethod(options.fields.method);
    if (dialog.GetFields().server != options.fields.server)
        dialog.SetServer(options.fields.server);
    if (dialog.GetFields().directory != options.fields.directory)
        dialog.SetDirectory(options.fields.directory);
    dialog.SetUser(options.fields.user);
    dialog.SetPassword(password);

    bool ok = false;
    {
        const InterruptScope interrupt;
        publisher.SetCancelFlag(&g_interrupted);
        ok = publisher.OnOK(dialog.GetFields());
    }
    publisher.Finish(ok);
    // No dialog stays open to try again in: the pictures that did arrive
    // keep their stamps, so the next run sends only the rest.
    if (!ok)
        publisher.KeepSentStamps();
    if (Result saved = doc.IsModified() ? doc.OnSaveDocument(options.document) : Result::Ok(); !saved)
        return CliFail(context, "the new stamps could not be saved: " + saved.GetMessage());
    if (!publisher.GetFinishResult())
        return CliFail(context, publisher.GetFinishResult().GetMessage());
    if (publisher.WasCancelled())
        return CliFail(context, "publishing cancelled; the pictures sent so far keep their stamps");
    if (!ok)
        return kExitFailure;
    context.out << "published " << publisher.GetData().projectName << " to " << publisher.GetPageAddress() << '\n';
    return kExitSuccess;
}
