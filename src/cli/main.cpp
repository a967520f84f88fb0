#include "cli/Cli.h"
#include "platform/SettingsProfile.h"

#include <QCoreApplication>

#include <iostream>

int main(int argc, char** argv)
{
    QCoreApplication::setOrganizationName(QStringLiteral("Oxbeam Software"));
    QCoreApplication::setApplicationName(QStringLiteral("Slidewright"));
    SettingsProfile profile;
    CliContext context{std::cin, std::cout, std::cerr, &profile};
    return RunCli(std::vector<std::string>(argv + 1, argv + argc), context);
}
