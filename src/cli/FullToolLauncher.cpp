/*
 * Replaces the running process with the full tool, passing the command name and arguments on
 * unparsed.
 */
#include "cli/FullToolLauncher.h"

#include "cli/ProgramFolder.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ostream>

#include <unistd.h>

namespace {

constexpr const char* kFullToolName = "slidewright-cli-full";

} // namespace

int RunInFullTool(const CliCommand& command, const std::vector<std::string>& args, const CliOptions&,
                  CliContext& context)
{
    const std::string program = GetProgramFolder() + '/' + kFullToolName;
    std::vector<std::string> words = {program, command.name};
    words.insert(words.end(), args.begin(), args.end());
    // argv points into the strings of words, so words must not change or go away before execv.
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    // Whatever this process printed comes first.
    context.out.flush();
    context.err.flush();
    // execv discards unwritten buffers, so C streams are flushed too.
    std::fflush(nullptr);
    execv(program.c_str(), argv.data());
    // Reached only when execv fails, since success does not return.
    return CliFail(context, "cannot run " + program + ": " + std::strerror(errno));
}
