#include "app/SlidewrightApp.h"

#include "base/ui/CoreText.h"

#include "app/CommandLine.h"
#include "app/EditorSession.h"
#include "app/InstanceChecker.h"
#include "app/MainFrame.h"
#include "app/PrintCommands.h"
#include "app/RecoveryOffer.h"
#include "base/Version.h"
#include "platform/SettingsProfile.h"

#include <QApplication>
#include <QTimer>

#include <cstdio>

namespace {

void Print(FILE* stream, const QString& text)
{
    std::fputs(ToCoreText(text).c_str(), stream);
}

// Hands the document over when an editor runs already; otherwise this one
// becomes the editor later starts hand over to.
bool HandedOver(CInstanceChecker& checker, const QString& fileName)
{
    if (!checker.LockStartup())
        return false; // a start-up that hangs holding the lock: run on our own
    const bool running = checker.PreviousInstanceRunning();
    const bool handed = running && checker.ActivatePreviousInstance(fileName);
    if (!running)
        checker.TrackFirstInstanceRunning();
    checker.UnlockStartup();
    return handed;
}

} // namespace

std::optional<int> CSlidewrightApp::AnswerWithoutWindow(const CCommandLineInfo& info)
{
    switch (info.action) {
    case CCommandLineInfo::Invalid:
        Print(stderr, QStringLiteral("slidewright: %1\n%2").arg(info.error, CommandLineUsage()));
        return 2;
    case CCommandLineInfo::ShowHelp:
        Print(stdout, CommandLineUsage());
        return 0;
    case CCommandLineInfo::ShowVersion:
        Print(stdout,
              QStringLiteral("slidewright %1.%2.%3\n").arg(kVersionMajor).arg(kVersionMinor).arg(kVersionBuild));
        return 0;
    default:
        return std::nullopt;
    }
}

int CSlidewrightApp::Run(const CCommandLineInfo& info)
{
    CInstanceChecker checker;
    if (HandedOver(checker, info.fileName))
        return 0;

    SettingsProfile profile;
    CMainFrame frame(profile);
    QObject::connect(&checker, &CInstanceChecker::textReceived, &frame, &CMainFrame::OnHandedOver);
    // A document that cannot be opened has been reported by then; the editor
    // comes up with a new document all the same.
    if (!info.fileName.isEmpty() && !frame.Session().OpenDocument(info.fileName) &&
        info.action == CCommandLineInfo::Print)
        return 1;
    // Printing from the command line prints the list and ends, without a window.
    if (info.action == CCommandLineInfo::Print)
        return frame.Session().Printing().PrintDirectly() ? 0 : 1;
    frame.show();
    // What a crash left behind, once the window stands.
    QTimer::singleShot(0, &frame, [&frame] { OfferRecoveryCopies(frame.Session(), frame); });
    return QApplication::exec();
}
