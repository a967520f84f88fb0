#include "cli/FullToolLauncher.h"

#include "cli/ProgramFolder.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ostream>

#include <unistd.h>

int RunInFullTool(const CliCommand& command, const std::vector<std::string>& args, const CliOptions&,
                  CliContext& context)
{
    // SW_FULL_TOOL: the full tool's path relative to this program's folder.
    const std::string program = GetProgramFolder() + '/' + SW_FULL_TOOL;
    std::vector<std::string> words = {program, command.name};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    // Whatever this process printed comes first.
    context.out.flush();
    context.err.flush();
    std::fflush(nullptr);
    execv(program.c_str(), argv.data());
    return CliFail(context, "cannot run " + program + ": " + std::strerror(errno));
}
