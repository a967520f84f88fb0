#include "app/CommandLine.h"

#include "app/SlidewrightApp.h"
#include "base/ui/AsyncTask.h"
#include "base/ui/CoreText.h"

#include <QApplication>

#include <cstdio>
#include <cstdlib>

namespace {

// How long the end waits for the workers to finish of themselves.
constexpr int kExitWaitMs = 300;

bool MayHoldQtOptions(const QStringList& arguments)
{
    for (const QString& argument : arguments.mid(1)) {
        if (argument.size() > 1 && argument.startsWith(QLatin1Char('-')) && !argument.startsWith(QLatin1String("--")))
            return true;
    }
    return false;
}

} // namespace

int main(int argc, char** argv)
{
    // --help, --version and a wrong line are answered before a display is
    // needed. A line with a single-dash option may hold Qt's own (-platform,
    // -style...): it is read again once Qt has taken those.
    QStringList raw;
    for (int i = 0; i < argc; ++i)
        raw << FromCoreText(argv[i]);
    const CCommandLineInfo early = ParseCommandLine(raw);
    if (early.action != CCommandLineInfo::Invalid || !MayHoldQtOptions(raw)) {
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
    const int code = app.Run(info);
    // The window is gone. A worker still decoding a picture or reading a
    // file is not waited for (the application's end would wait for it
    // without bound): the process ends now, its settings already written.
    if (!AsyncWorkEnded(kExitWaitMs)) {
        std::fflush(nullptr);
        std::_Exit(code);
    }
    return code;
}
