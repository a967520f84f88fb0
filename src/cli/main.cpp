#include "cli/CliVerbs.h"
#include "cli/FullToolLauncher.h"
#include "cli/LazyProfile.h"
#include "cli/SettingsModuleLoader.h"
#ifdef _WIN32
#include "cli/WindowsHost.h"
#endif

#include <clocale>
#include <iostream>

// slidewright-cli links no Qt and no network library: the settings module is
// loaded when a command first reads a setting, and the commands that need
// more run in slidewright-cli-full.
int main(int argc, char** argv)
{
    // Dates and times follow the user's locale; numbers keep the point the
    // script and the list texts need.
    std::setlocale(LC_TIME, "");
    LazyProfile profile(OpenSettingsModule);
    CliContext context{std::cin, std::cout, std::cerr, profile};
#ifdef _WIN32
    return RunCliWith(std::vector<std::string>(argv + 1, argv + argc), context, RunOnWindows);
#else
    return RunCliWith(std::vector<std::string>(argv + 1, argv + argc), context, RunInFullTool);
#endif
}
