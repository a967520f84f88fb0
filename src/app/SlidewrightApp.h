#pragma once

#include <optional>

struct CCommandLineInfo;

// The program: answers --help, --version and a wrong command line, hands
// over to a running editor or becomes the one that runs, and shows the
// main window.
class CSlidewrightApp {
public:
    // The exit code for a command line that needs no window (help, version,
    // a wrong line: 2), before any display is needed; nothing otherwise.
    static std::optional<int> AnswerWithoutWindow(const CCommandLineInfo& info);

    // With a QApplication made. The exit code: 0 also for a start that
    // handed its document to the running editor. A named document that
    // cannot be opened is reported, and the window opens with a new one.
    int Run(const CCommandLineInfo& info);
};
