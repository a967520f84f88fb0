#include "app/CommandLine.h"
#include "app/SlidewrightApp.h"

#include <QApplication>

int main(int argc, char** argv)
{
    // --help and --version are answered before a display is needed. Other
    // lines are read again once Qt has taken its own options (-platform...).
    QStringList raw;
    for (int i = 0; i < argc; ++i)
        raw << QString::fromLocal8Bit(argv[i]);
    const CCommandLineInfo early = ParseCommandLine(raw);
    if (early.action != CCommandLineInfo::Invalid) {
        if (const auto code = CSlidewrightApp::AnswerWithoutWindow(early))
            return *code;
    }

    QApplication application(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Oxbeam Software"));
    QApplication::setApplicationName(QStringLiteral("Slidewright"));
    QApplication::setDesktopFileName(QStringLiteral("slidewright"));
    const CCommandLineInfo info = ParseCommandLine(QApplication::arguments());
    if (const auto code = CSlidewrightApp::AnswerWithoutWindow(info))
        return *code;
    CSlidewrightApp app;
    return app.Run(info);
}
