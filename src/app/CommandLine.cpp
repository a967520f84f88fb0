/*
 * Turns the argument list into one CCommandLineInfo in a single pass from left to right, printing
 * nothing itself. Options set the action and other words gather as names, while help, version or a
 * bad option returns at once, leaving later arguments unread. Only after the pass are the names
 * counted and the one allowed made absolute.
 */
#include "app/CommandLine.h"

#include <QFileInfo>

namespace {

// Switches that start the program for automation or dynamic data exchange
// elsewhere; here they change nothing.
bool IsAutomationSwitch(const QString& argument)
{
    static const QStringList kSwitches = {QStringLiteral("embedding"), QStringLiteral("automation"),
                                          QStringLiteral("dde")};
    // The rest after the prefix is compared in lower case, so "/Embedding" and "--embedding" both
    // match.
    for (const QString& prefix : {QStringLiteral("--"), QStringLiteral("-"), QStringLiteral("/")}) {
        if (argument.startsWith(prefix) && kSwitches.contains(argument.mid(prefix.size()).toLower()))
            return true;
    }
    return false;
}

// Starts from a fresh result, so no action or name gathered before the error reaches the caller.
CCommandLineInfo Refuse(const QString& error)
{
    CCommandLineInfo info;
    info.action = CCommandLineInfo::Invalid;
    info.error = error;
    return info;
}

} // namespace

CCommandLineInfo ParseCommandLine(const QStringList& arguments)
{
    CCommandLineInfo info;
    QStringList names;
    bool optionsEnded = false;
    for (int i = 1; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        // The slash forms of the automation switches come through here, as they do not begin with
        // a dash.
        if (optionsEnded || !argument.startsWith(QLatin1Char('-'))) {
            if (!IsAutomationSwitch(argument))
                names << argument;
        } else if (argument == QLatin1String("--")) {
            optionsEnded = true;
        } else if (argument == QLatin1String("--help") || argument == QLatin1String("-h")) {
            info.action = CCommandLineInfo::ShowHelp;
            return info;
        } else if (argument == QLatin1String("--version")) {
            info.action = CCommandLineInfo::ShowVersion;
            return info;
        } else if (argument == QLatin1String("--print")) {
            // Steps onto the next argument and takes it as the file name, even if it begins with a
            // dash.
            if (++i == arguments.size())
                return Refuse(QStringLiteral("--print needs a file name"));
            info.action = CCommandLineInfo::Print;
            names << arguments[i];
        } else if (!IsAutomationSwitch(argument)) {
            return Refuse(QStringLiteral("unknown option %1").arg(argument));
        }
    }
    // The name after --print counts too: "--print a.rps b.rps" gives two names and is refused.
    if (names.size() > 1)
        return Refuse(QStringLiteral("one document at a time"));
    if (!names.isEmpty())
        info.fileName = QFileInfo(names.first()).absoluteFilePath();
    return info;
}

QString CommandLineUsage()
{
    return QStringLiteral("Usage: slidewright [DOCUMENT.rps]\n"
                          "       slidewright --print DOCUMENT.rps\n"
                          "Opens the presentation in the running editor, or starts the editor.\n"
                          "  --print FILE  print the record list on the default printer and end\n"
                          "  --help        show this text\n"
                          "  --version     show the version\n");
}
