#pragma once

#include <QString>
#include <QStringList>

// What the program was started for. A file name opens that document;
// "--print FILE" asks for it to be printed; the automation switches that
// shells and desktop services add are accepted and ignored.
struct CCommandLineInfo {
    enum Action { OpenOrNew, Print, ShowHelp, ShowVersion, Invalid };
    Action action = OpenOrNew;
    // The document named (absolute: a running instance that takes it over
    // may work in another folder); empty for a new document.
    QString fileName;
    // Why the line was refused (Invalid).
    QString error;
};

// arguments as QCoreApplication::arguments() gives them, program first.
CCommandLineInfo ParseCommandLine(const QStringList& arguments);

// The lines --help prints.
QString CommandLineUsage();
