#include "cli/FullToolLauncher.h"

#include "cli/ProgramFolder.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <ostream>

#ifdef _WIN32
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace {

#ifdef _WIN32

constexpr const char* kFullToolName = "slidewright-cli-full.exe";

// One argument as the C runtime's command-line parser reads it back:
// quoted, with backslashes doubled only before a quote.
std::string QuoteArgument(const std::string& word)
{
    if (!word.empty() && word.find_first_of(" \t\n\v\"") == std::string::npos)
        return word;
    std::string quoted = "\"";
    std::size_t backslashes = 0;
    for (char c : word) {
        if (c == '\\') {
            ++backslashes;
            continue;
        }
        quoted.append(c == '"' ? backslashes * 2 + 1 : backslashes, '\\');
        backslashes = 0;
        quoted += c;
    }
    quoted.append(backslashes * 2, '\\');
    return quoted + '"';
}

// Windows has no exec: the full tool runs as a child on this process's
// standard handles, and its exit code becomes this one's.
int RunProgram(const std::string& program, const std::vector<std::string>& words, CliContext& context)
{
    std::string line;
    for (const std::string& word : words)
        line += (line.empty() ? "" : " ") + QuoteArgument(word);
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = GetStdHandle(STD_OUTPUT_HANDLE);
    startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
    PROCESS_INFORMATION process{};
    if (!CreateProcessA(program.c_str(), line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &process))
        return CliFail(context, "cannot run " + program + ": error " + std::to_string(GetLastError()));
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD code = static_cast<DWORD>(kExitFailure);
    GetExitCodeProcess(process.hProcess, &code);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return static_cast<int>(code);
}

#else

// SW_FULL_TOOL: the full tool's path relative to this program's folder (the
// program's private folder).
constexpr const char* kFullToolName = SW_FULL_TOOL;

int RunProgram(const std::string& program, std::vector<std::string> words, CliContext& context)
{
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    execv(program.c_str(), argv.data());
    return CliFail(context, "cannot run " + program + ": " + std::strerror(errno));
}

#endif

} // namespace

int RunInFullTool(const CliVerb& verb, const std::vector<std::string>& args, const CliOptions&, CliContext& context)
{
    const std::string program = GetProgramFolder() + '/' + kFullToolName;
#ifdef _WIN32
    // The Windows build holds only the first program so far: it says which
    // commands it lacks.
    std::error_code error;
    if (!std::filesystem::exists(program, error))
        return CliUsage(context, verb.name,
                        std::string("'") + verb.name + "' needs " + std::string(kFullToolName) +
                            ", which this build does not hold");
#endif
    std::vector<std::string> words = {program, verb.name};
    words.insert(words.end(), args.begin(), args.end());
    // Whatever this process printed comes first.
    context.out.flush();
    context.err.flush();
    std::fflush(nullptr);
    return RunProgram(program, words, context);
}
