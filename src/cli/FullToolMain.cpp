#include "cli/Cli.h"
#include "cli/LazyProfile.h"
#include "platform/SettingsProfile.h"

#include <QCoreApplication>

#include <clocale>
#include <iostream>

// slidewright-cli-full: every command in one program, with Qt and the
// network libraries; slidewright-cli hands it publish, render, lint and print.
int main(int argc, char** argv)
{
    // Dates and times follow the user's locale; numbers keep the point the
    // script and the list texts need.
    std::setlocale(LC_TIME, "");
    QCoreApplication::setOrganizationName(QStringLiteral("Oxbeam Software"));
    QCoreApplication::setApplicationName(QStringLiteral("Slidewright"));
    LazyProfile profile([] { return std::make_unique<SettingsProfile>(); });
    CliContext context{std::cin, std::cout, std::cerr, profile};
    return RunCli(std::vector<std::string>(argv + 1, argv + argc), context);
}
